// The drawing style: global state of the current renderer that persists from call to call and from
// frame to frame until it is set again.
#pragma once

#include "ofColor.h"
#include "ofGraphicsConstants.h"

class ofStyle {
public:
    ofColor color{255, 255, 255, 255};
    ofColor bgColor{0, 0, 0, 255};  // the colour every frame is cleared to
    float lineWidth = 1.0f;         // pixels
    ofFillFlag bFill = OF_FILLED;   // shapes and rectangles filled (outline otherwise)
    ofBlendMode blendingMode = OF_BLENDMODE_ALPHA;

    bool operator==(const ofStyle& o) const {
        return color == o.color && bgColor == o.bgColor && lineWidth == o.lineWidth && bFill == o.bFill &&
               blendingMode == o.blendingMode;
    }
};
