// The OSC addon: messages, the datagram parser and the receiver.
#pragma once

#include "ofxOscMessage.h"
#include "ofxOscParser.h"
#include "ofxOscReceiver.h"
