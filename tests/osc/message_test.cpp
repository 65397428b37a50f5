// ofxOscMessage: conversions between numeric getters, wrong types and indices logged, the sender.
#include "ofLog.h"
#include "ofxOscMessage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// Keeps log records in memory so a test can count and compare them. There is no lock, since these
// tests log from the test thread itself.
class CapturingChannel : public ofBaseLoggerChannel {
public:
    void log(ofLogLevel level, const std::string& module, const std::string& message) override {
        lines.push_back({level, module, message});
    }
    struct Line {
        ofLogLevel level;
        std::string module, text;
    };
    std::vector<Line> lines;
};

class OscMessage : public ::testing::Test {
protected:
    void SetUp() override {
        // The logger channel is shared by the whole process, so the old one is kept here and put
        // back in TearDown; otherwise later tests would log into this fixture's channel.
        previous_ = ofGetLoggerChannel();
        ofSetLoggerChannel(channel_);
    }
    void TearDown() override { ofSetLoggerChannel(previous_); }
    std::shared_ptr<CapturingChannel> channel_ = std::make_shared<CapturingChannel>();
    std::shared_ptr<ofBaseLoggerChannel> previous_;
};

TEST_F(OscMessage, OwnTypeGettersLogNothing) {
    ofxOscMessage m;
    m.addInt32Arg(3);
    // 2^53 + 1 is the first positive integer a double cannot hold. A getter that went through
    // double would give back 2^53.
    m.addInt64Arg((std::int64_t(1) << 53) + 1);
    m.addFloatArg(0.25f);
    m.addDoubleArg(1e300);
    EXPECT_EQ(m.getArgAsInt32(0), 3);
    EXPECT_EQ(m.getArgAsInt64(1), (std::int64_t(1) << 53) + 1);
    EXPECT_EQ(m.getArgAsFloat(2), 0.25f);
    EXPECT_EQ(m.getArgAsDouble(3), 1e300);
    EXPECT_TRUE(channel_->lines.empty());
}

TEST_F(OscMessage, NumericGettersConvertAndSaturate) {
    ofxOscMessage m;
    m.addFloatArg(-2.75f);
    m.addDoubleArg(1e20);
    m.addDoubleArg(std::nan(""));
    m.addBoolArg(true);
    m.addInt64Arg(INT64_MIN);
    // Fractions are cut towards zero, so -2.75 gives -2 and not -3. Values out of range stop at
    // the nearest limit: 1e20 becomes the maximum of either integer type and INT64_MIN becomes
    // INT32_MIN. NaN gives 0.
    EXPECT_EQ(m.getArgAsInt32(0), -2);
    EXPECT_EQ(m.getArgAsInt32(1), INT32_MAX);
    EXPECT_EQ(m.getArgAsInt64(1), INT64_MAX);
    EXPECT_EQ(m.getArgAsInt64(2), 0);
    EXPECT_EQ(m.getArgAsDouble(3), 1.0);
    EXPECT_EQ(m.getArgAsInt32(4), INT32_MIN);
    EXPECT_TRUE(m.getArgAsBool(0));
}

TEST_F(OscMessage, WrongTypesAndIndicesAreLoggedAndGiveZero) {
    ofxOscMessage m;
    m.setAddress("/w");
    m.addStringArg("s");
    EXPECT_EQ(m.getArgAsInt32(0), 0);
    EXPECT_EQ(m.getArgAsFloat(0), 0.0f);
    EXPECT_EQ(m.getArgAsString(1), "");
    EXPECT_EQ(m.getArgType(-1), 0);
    EXPECT_TRUE(m.getArgAsBlob(0).empty());
    // One line per failed read: the string read as int, float and blob, then index 1 and index -1,
    // both outside the single argument.
    ASSERT_EQ(channel_->lines.size(), 5u);
    for (const auto& line : channel_->lines) {
        EXPECT_EQ(line.level, OF_LOG_ERROR);
        EXPECT_EQ(line.module, "ofxOscMessage");
    }
}

TEST_F(OscMessage, StringsAndBlobsKeepTheirBytes) {
    ofxOscMessage m;
    m.addStringArg("first");
    m.addBlobArg({0, 255, 0});
    m.addSymbolArg("third");
    EXPECT_EQ(m.getArgAsString(0), "first");
    EXPECT_EQ(m.getArgAsBlob(1), (std::vector<unsigned char>{0, 255, 0}));
    EXPECT_EQ(m.getArgAsString(2), "third");
    EXPECT_EQ(m.getArgTypeName(1), "blob");
}

TEST_F(OscMessage, SenderIsWrittenAsDottedQuad) {
    ofxOscMessage m;
    EXPECT_EQ(m.getRemoteHost(), "");
    // The address is a plain number whose highest byte comes first in the text: 0x7F is 127, then
    // 0, 0 and 1.
    m.setRemoteEndpoint(0x7F000001u, 9000);
    EXPECT_EQ(m.getRemoteHost(), "127.0.0.1");
    EXPECT_EQ(m.getRemotePort(), 9000);
    // Clearing drops the sender's port as well as the arguments, so a reused message does not
    // carry an old sender.
    m.clear();
    EXPECT_EQ(m.getRemotePort(), 0);
    EXPECT_EQ(m.getNumArgs(), 0);
}

}  // namespace
