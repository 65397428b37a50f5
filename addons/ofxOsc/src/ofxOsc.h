// The OSC addon: messages, the datagram parser and the receiver (each header says which thread may call it).
#pragma once

#include "ofxOscMessage.h"
#include "ofxOscParser.h"
#include "ofxOscReceiver.h"
