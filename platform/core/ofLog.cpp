// The toolkit logger: levels, line format and the console channel; lines are written whole under a lock, so any
// thread may log.
#include "ofLog.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace {
// The level is atomic, so the threshold test made for every message takes no lock; channelMutex
// guards only the channel pointer, not the writing.
struct LogState {
    std::atomic<int> level{OF_LOG_NOTICE};
    std::mutex channelMutex;
    std::shared_ptr<ofBaseLoggerChannel> channel = std::make_shared<ofConsoleLoggerChannel>();
};

LogState& logState() {
    static LogState state;
    return state;
}

// One mutex for all console channels, since a null passed to ofSetLoggerChannel creates another
// instance and both may write at once.
std::mutex& consoleMutex() {
    static std::mutex m;
    return m;
}
}  // namespace

void ofSetLogLevel(ofLogLevel level) { logState().level.store(level); }

ofLogLevel ofGetLogLevel() { return static_cast<ofLogLevel>(logState().level.load()); }

std::string ofGetLogLevelName(ofLogLevel level, bool pad) {
    switch (level) {
        case OF_LOG_VERBOSE: return "verbose";
        case OF_LOG_NOTICE: return pad ? "notice " : "notice";
        case OF_LOG_WARNING: return "warning";
        case OF_LOG_ERROR: return pad ? " error " : "error";
        case OF_LOG_FATAL_ERROR: return pad ? " fatal " : "fatal";
        case OF_LOG_SILENT: return pad ? "silent " : "silent";
    }
    // Reached only by a value outside the enumeration; the word already has seven characters, so
    // padding changes nothing.
    return pad ? "unknown" : "unknown";
}

// A notice "ready" from module "gui" gives "[notice ] gui: ready"; with an empty module, "[notice
// ] ready".
std::string ofFormatLogLine(ofLogLevel level, const std::string& module, const std::string& message) {
    std::string line = "[" + ofGetLogLevelName(level, true) + "] ";
    if (!module.empty()) line += module + ": ";
    line += message;
    return line;
}

void ofConsoleLoggerChannel::log(ofLogLevel level, const std::string& module, const std::string& message) {
    // Built before the lock is taken, newline included, so the lock covers just one write and the
    // flush.
    const std::string line = ofFormatLogLine(level, module, message) + "\n";
    // Relies on the order of ofLogLevel: the error levels come after the warning.
    FILE* out = level >= OF_LOG_ERROR ? stderr : stdout;
    std::lock_guard<std::mutex> lock(consoleMutex());
    std::fwrite(line.data(), 1, line.size(), out);
    std::fflush(out);
}

void ofSetLoggerChannel(std::shared_ptr<ofBaseLoggerChannel> channel) {
    LogState& s = logState();
    std::lock_guard<std::mutex> lock(s.channelMutex);
    s.channel = channel ? std::move(channel) : std::make_shared<ofConsoleLoggerChannel>();
}

std::shared_ptr<ofBaseLoggerChannel> ofGetLoggerChannel() {
    LogState& s = logState();
    std::lock_guard<std::mutex> lock(s.channelMutex);
    // Returns a copy, so the caller logs without holding channelMutex and the channel stays alive
    // even if another thread replaces it.
    return s.channel;
}

ofLog::ofLog() : ofLog(OF_LOG_NOTICE, "", true) {}

ofLog::ofLog(ofLogLevel level) : ofLog(level, "", true) {}

ofLog::ofLog(ofLogLevel level, const std::string& message) : ofLog(level, "", true) { *this << message; }

// The unnamed bool only tells this overload from the one taking a message. Whether the message is
// written is settled here, so a later level change doesn't affect it. OF_LOG_SILENT needs its own
// test because, as the highest value, it would pass any threshold.
ofLog::ofLog(ofLogLevel level, const std::string& module, bool)
    : level_(level), module_(module), enabled_(level != OF_LOG_SILENT && level >= ofGetLogLevel()) {}

ofLog::~ofLog() {
    if (!enabled_ || written_) return;
    written_ = true;
    if (auto channel = ofGetLoggerChannel()) channel->log(level_, module_, stream_.str());
}
