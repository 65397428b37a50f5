// Path drawing through the current renderer. Main thread only.
#include "ofPath.h"

#include "ofGraphics.h"

void ofPath::draw() const { ofGetCurrentRenderer()->draw(*this); }
