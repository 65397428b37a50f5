// A list of vertices with optional per-vertex colours and texture coordinates, drawn by the current
// renderer. ofVboMesh is the same mesh; our renderers upload per frame, so it keeps nothing on the GPU.
#pragma once

#include <vector>

#include "ofColor.h"
#include "ofGraphicsConstants.h"
#include "ofVec2f.h"
#include "ofVec3f.h"

class ofMesh {
public:
    ofMesh() = default;
    virtual ~ofMesh() = default;
    ofMesh(const ofMesh&) = default;
    ofMesh& operator=(const ofMesh&) = default;

    void setMode(ofPrimitiveMode mode) { mode_ = mode; }
    ofPrimitiveMode getMode() const { return mode_; }

    void addVertex(const ofVec3f& v) { vertices_.push_back(v); }
    void addVertices(const std::vector<ofVec3f>& vs) { vertices_.insert(vertices_.end(), vs.begin(), vs.end()); }
    void addColor(const ofColor& c) { colors_.push_back(c); }
    // Texture coordinates of the bitmap font are in font-atlas pixels (see ofBitmapFont.h).
    void addTexCoord(const ofVec2f& t) { texCoords_.push_back(t); }
    void addIndex(unsigned int i) { indices_.push_back(i); }
    void append(const ofMesh& other);
    void clear();

    const std::vector<ofVec3f>& getVertices() const { return vertices_; }
    const std::vector<ofColor>& getColors() const { return colors_; }
    const std::vector<ofVec2f>& getTexCoords() const { return texCoords_; }
    const std::vector<unsigned int>& getIndices() const { return indices_; }
    std::size_t getNumVertices() const { return vertices_.size(); }
    std::size_t getNumIndices() const { return indices_.size(); }
    bool hasColors() const { return !colors_.empty(); }
    bool hasTexCoords() const { return !texCoords_.empty(); }
    bool hasIndices() const { return !indices_.empty(); }

    // Draws with the current renderer, in the current colour where the mesh has no colours.
    void draw() const;

private:
    ofPrimitiveMode mode_ = OF_PRIMITIVE_TRIANGLES;
    std::vector<ofVec3f> vertices_;
    std::vector<ofColor> colors_;
    std::vector<ofVec2f> texCoords_;
    std::vector<unsigned int> indices_;
};

class ofVboMesh : public ofMesh {
public:
    ofVboMesh() = default;
    ofVboMesh(const ofMesh& mesh) : ofMesh(mesh) {}  // NOLINT: implicit, as assignment from a mesh reads
};
