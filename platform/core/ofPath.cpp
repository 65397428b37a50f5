#include "ofPath.h"

#include "ofGraphics.h"

void ofPath::draw() const { ofGetCurrentRenderer()->draw(*this); }
