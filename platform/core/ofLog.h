// The toolkit logger: one line per message, "[" level "] " module ": " text.
// Errors and fatal errors go to standard error, the rest to standard output.
// Safe to use from any thread: each message is written whole, under one lock.
#pragma once

#include <memory>
#include <sstream>
#include <string>

enum ofLogLevel {
    OF_LOG_VERBOSE,
    OF_LOG_NOTICE,
    OF_LOG_WARNING,
    OF_LOG_ERROR,
    OF_LOG_FATAL_ERROR,
    OF_LOG_SILENT  // as a threshold: log nothing
};

// Messages below this level are discarded. The default is OF_LOG_NOTICE.
void ofSetLogLevel(ofLogLevel level);
ofLogLevel ofGetLogLevel();

// The level's name, padded to 7 characters when pad is true ("verbose", "notice ", " error ").
std::string ofGetLogLevelName(ofLogLevel level, bool pad = false);

// Where log lines go. The default channel writes to the console; tests may install their own.
class ofBaseLoggerChannel {
public:
    virtual ~ofBaseLoggerChannel() = default;
    virtual void log(ofLogLevel level, const std::string& module, const std::string& message) = 0;
};

class ofConsoleLoggerChannel : public ofBaseLoggerChannel {
public:
    void log(ofLogLevel level, const std::string& module, const std::string& message) override;
};

void ofSetLoggerChannel(std::shared_ptr<ofBaseLoggerChannel> channel);
std::shared_ptr<ofBaseLoggerChannel> ofGetLoggerChannel();

// The formatted console line for a message, without the newline.
std::string ofFormatLogLine(ofLogLevel level, const std::string& module, const std::string& message);

// Stream-style message: ofLogError("module") << "text"; the line is written when the object goes.
class ofLog {
public:
    ofLog();
    explicit ofLog(ofLogLevel level);
    ofLog(ofLogLevel level, const std::string& message);
    virtual ~ofLog();

    ofLog(const ofLog&) = delete;
    ofLog& operator=(const ofLog&) = delete;

    template <typename T>
    ofLog& operator<<(const T& value) {
        if (enabled_) stream_ << value;
        return *this;
    }

protected:
    ofLog(ofLogLevel level, const std::string& module, bool);

private:
    ofLogLevel level_;
    std::string module_;
    bool enabled_;
    bool written_ = false;
    std::ostringstream stream_;
};

class ofLogVerbose : public ofLog {
public:
    explicit ofLogVerbose(const std::string& module = "") : ofLog(OF_LOG_VERBOSE, module, true) {}
};
class ofLogNotice : public ofLog {
public:
    explicit ofLogNotice(const std::string& module = "") : ofLog(OF_LOG_NOTICE, module, true) {}
};
class ofLogWarning : public ofLog {
public:
    explicit ofLogWarning(const std::string& module = "") : ofLog(OF_LOG_WARNING, module, true) {}
};
class ofLogError : public ofLog {
public:
    explicit ofLogError(const std::string& module = "") : ofLog(OF_LOG_ERROR, module, true) {}
};
class ofLogFatalError : public ofLog {
public:
    explicit ofLogFatalError(const std::string& module = "") : ofLog(OF_LOG_FATAL_ERROR, module, true) {}
};
