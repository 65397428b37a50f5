// The recording renderer: every call stored with its arguments and the style in force, and a text form of a
// call for test failures. Main thread only.
#include "ofRecordingRenderer.h"

#include <sstream>

namespace {
// There is no default case, so a compiler that checks switches can point out a kind added without
// a name; "?" covers values outside the enumeration.
const char* kindName(ofRecordedCall::Kind kind) {
    switch (kind) {
        case ofRecordedCall::SET_COLOR: return "setColor";
        case ofRecordedCall::SET_LINE_WIDTH: return "setLineWidth";
        case ofRecordedCall::SET_FILL: return "setFill";
        case ofRecordedCall::SET_BLEND_MODE: return "setBlendMode";
        case ofRecordedCall::BACKGROUND: return "background";
        case ofRecordedCall::LINE: return "line";
        case ofRecordedCall::RECTANGLE: return "rectangle";
        case ofRecordedCall::BEGIN_SHAPE: return "beginShape";
        case ofRecordedCall::VERTEX: return "vertex";
        case ofRecordedCall::END_SHAPE: return "endShape";
        case ofRecordedCall::BITMAP_STRING: return "bitmapString";
        case ofRecordedCall::BACKGROUND_GRADIENT: return "backgroundGradient";
        case ofRecordedCall::PATH: return "path";
        case ofRecordedCall::MESH: return "mesh";
        case ofRecordedCall::BIND_FONT_TEXTURE: return "bindFontTexture";
        case ofRecordedCall::UNBIND_FONT_TEXTURE: return "unbindFontTexture";
        case ofRecordedCall::BEGIN_FRAME: return "beginFrame";
        case ofRecordedCall::END_FRAME: return "endFrame";
    }
    return "?";
}

// The casts make the channels print as numbers; a char-sized value would be streamed as a
// character.
void put(std::ostream& out, const ofColor& c) {
    out << "(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << "," << int(c.a) << ")";
}
}  // namespace

// A line from 0,0 to 10,5 in opaque white at width 1 reads "line(0, 0, 10, 5) colour
// (255,255,255,255) width 1". Text and polygon points, when there are any, follow the arguments
// inside the parentheses.
std::string ofDescribe(const ofRecordedCall& call) {
    std::ostringstream out;
    out << kindName(call.kind) << "(";
    for (std::size_t i = 0; i < call.args.size(); ++i) out << (i ? ", " : "") << call.args[i];
    // Empty text is left out altogether, so a bitmapString call without text shows only its
    // position.
    if (!call.text.empty()) out << (call.args.empty() ? "" : ", ") << '"' << call.text << '"';
    if (!call.vertices.empty()) {
        out << " [";
        for (std::size_t i = 0; i < call.vertices.size(); ++i)
            out << (i ? " " : "") << "(" << call.vertices[i].x << "," << call.vertices[i].y << ")";
        out << "]";
    }
    out << ") colour ";
    // This is the style's colour, not the call's own: the colours given to a background or
    // gradient don't appear in the description.
    put(out, call.style.color);
    out << " width " << call.style.lineWidth;
    return out.str();
}

// The result holds copies, so it stays valid after clearCalls or further recording.
std::vector<ofRecordedCall> ofRecordingRenderer::callsOf(ofRecordedCall::Kind kind) const {
    std::vector<ofRecordedCall> out;
    for (const auto& c : calls_)
        if (c.kind == kind) out.push_back(c);
    return out;
}

std::vector<ofRecordedCall> ofRecordingRenderer::drawCalls() const {
    std::vector<ofRecordedCall> out;
    for (const auto& c : calls_) {
        switch (c.kind) {
            case ofRecordedCall::LINE:
            case ofRecordedCall::RECTANGLE:
            // A shape counts once, at its end, because that call carries the whole polygon. A
            // plain BACKGROUND falls to the default and is left out, while a gradient is kept.
            case ofRecordedCall::END_SHAPE:
            case ofRecordedCall::BITMAP_STRING:
            case ofRecordedCall::BACKGROUND_GRADIENT:
            case ofRecordedCall::PATH:
            case ofRecordedCall::MESH: out.push_back(c); break;
            default: break;
        }
    }
    return out;
}

// Snapshots the style as it is now, so a style setter must update the base class first. The
// returned reference lets the caller fill in fields beyond args, but must be used at once: the
// next record may reallocate calls_ and leave it dangling.
ofRecordedCall& ofRecordingRenderer::record(ofRecordedCall::Kind kind, std::vector<float> args) {
    ofRecordedCall call;
    call.kind = kind;
    call.style = getStyle();
    call.args = std::move(args);
    calls_.push_back(std::move(call));
    return calls_.back();
}

void ofRecordingRenderer::setColor(const ofColor& color) {
    // Base first, so that the recorded style already has the new colour; the other style setters
    // keep the same order.
    ofBaseRenderer::setColor(color);
    record(ofRecordedCall::SET_COLOR).color = color;
}

void ofRecordingRenderer::setLineWidth(float width) {
    ofBaseRenderer::setLineWidth(width);
    record(ofRecordedCall::SET_LINE_WIDTH, {width});
}

void ofRecordingRenderer::setFillMode(ofFillFlag fill) {
    ofBaseRenderer::setFillMode(fill);
    // Arguments are all floats, so the flag is stored by its number: OF_FILLED as 1, OF_OUTLINE as
    // 0.
    record(ofRecordedCall::SET_FILL, {static_cast<float>(fill)});
}

void ofRecordingRenderer::setBlendMode(ofBlendMode mode) {
    ofBaseRenderer::setBlendMode(mode);
    record(ofRecordedCall::SET_BLEND_MODE, {static_cast<float>(mode)});
}

void ofRecordingRenderer::background(const ofColor& color) {
    ofBaseRenderer::background(color);
    // The colour goes into its own field, leaving args empty; call.style still holds the drawing
    // colour separately.
    record(ofRecordedCall::BACKGROUND).color = color;
}

void ofRecordingRenderer::drawLine(float x1, float y1, float x2, float y2) {
    record(ofRecordedCall::LINE, {x1, y1, x2, y2});
}

void ofRecordingRenderer::drawRectangle(float x, float y, float w, float h) {
    // Negative sizes are kept as given, so a test sees exactly what the caller passed, not
    // normalised edges.
    record(ofRecordedCall::RECTANGLE, {x, y, w, h});
}

void ofRecordingRenderer::beginShape() {
    ofBaseRenderer::beginShape();
    record(ofRecordedCall::BEGIN_SHAPE);
}

void ofRecordingRenderer::vertex(float x, float y) {
    ofBaseRenderer::vertex(x, y);
    record(ofRecordedCall::VERTEX, {x, y});
}

void ofRecordingRenderer::endShape(bool close) {
    // Copies shape_, inherited from the base class, before the next line empties it; the other way
    // round the recorded polygon would be empty. The base endShape isn't called, so the clearing
    // has to happen here to keep these points out of the next shape.
    record(ofRecordedCall::END_SHAPE, {close ? 1.0f : 0.0f}).vertices = shape_;
    shape_.clear();
}

void ofRecordingRenderer::drawBitmapString(const std::string& text, float x, float y) {
    record(ofRecordedCall::BITMAP_STRING, {x, y}).text = text;
}

void ofRecordingRenderer::drawBackgroundGradient(const ofColor& start, const ofColor& end, ofGradientMode mode) {
    // The reference stays valid for both assignments because nothing is recorded between them.
    auto& call = record(ofRecordedCall::BACKGROUND_GRADIENT, {static_cast<float>(mode)});
    call.color = start;
    call.color2 = end;
}

// Stores a copy of the path, so changing or clearing it after drawing leaves the record as it was.
void ofRecordingRenderer::draw(const ofPath& path) { record(ofRecordedCall::PATH).path = path; }

// Also a copy. An ofVboMesh is stored as a plain ofMesh, which loses no data since it adds no
// fields.
void ofRecordingRenderer::draw(const ofMesh& mesh) { record(ofRecordedCall::MESH).mesh = mesh; }

void ofRecordingRenderer::bindBitmapFontTexture() { record(ofRecordedCall::BIND_FONT_TEXTURE); }

void ofRecordingRenderer::unbindBitmapFontTexture() { record(ofRecordedCall::UNBIND_FONT_TEXTURE); }

// Only notes the size; calls from earlier frames stay in the list until clearCalls, and the style
// carries over.
void ofRecordingRenderer::beginFrame(int width, int height) {
    record(ofRecordedCall::BEGIN_FRAME, {static_cast<float>(width), static_cast<float>(height)});
}

void ofRecordingRenderer::endFrame() { record(ofRecordedCall::END_FRAME); }
