// Mesh building and drawing through the current renderer. Main thread only.
#include "ofMesh.h"

#include "ofGraphics.h"

void ofMesh::append(const ofMesh& other) {
    // Taken before the insertion, as the other mesh's indices count from its own first vertex:
    // appended to 4 vertices, its index 2 becomes 6. Taken afterwards, the offset would include
    // the new vertices too.
    const auto base = static_cast<unsigned int>(vertices_.size());
    vertices_.insert(vertices_.end(), other.vertices_.begin(), other.vertices_.end());
    colors_.insert(colors_.end(), other.colors_.begin(), other.colors_.end());
    texCoords_.insert(texCoords_.end(), other.texCoords_.begin(), other.texCoords_.end());
    for (unsigned int i : other.indices_) indices_.push_back(base + i);
}

void ofMesh::clear() {
    vertices_.clear();
    colors_.clear();
    texCoords_.clear();
    indices_.clear();
}

void ofMesh::draw() const { ofGetCurrentRenderer()->draw(*this); }
