// The on-screen controls: toggles, labels, sliders, and the control panel that stacks them.
#pragma once

#include "ofxBaseGui.h"
#include "ofxGuiGroup.h"
#include "ofxLabel.h"
#include "ofxPanel.h"
#include "ofxSlider.h"
#include "ofxToggle.h"
