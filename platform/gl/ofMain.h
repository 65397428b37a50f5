// The toolkit core: types, events, parameters, log, drawing calls and the runner.
#pragma once

#include "ofAppRunner.h"
#include "ofBaseApp.h"
#include "ofBitmapFont.h"
#include "ofColor.h"
#include "ofEvent.h"
#include "ofEvents.h"
#include "ofGraphics.h"
#include "ofLog.h"
#include "ofMesh.h"
#include "ofParameter.h"
#include "ofPath.h"
#include "ofRectangle.h"
#include "ofStyle.h"
#include "ofUtils.h"
#include "ofVec2f.h"
#include "ofVec3f.h"
