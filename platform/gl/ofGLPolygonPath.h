// How the OpenGL renderer fills ofEndShape polygons: the option the renderer offers (ofGLRenderer::
// setPolygonPath) and its frame builder follows. Any thread may use the type.
#pragma once

// Every path gives the even-odd fill of the outline.
enum class ofGLPolygonPath {
    AUTO,     // x-monotone outlines by STRIP, or by HEIGHTS from ofGLFrameBuilder::kHeightsFromVertices
              // vertices on; all others by STENCIL
    STENCIL,  // any polygon: a GL_INVERT fan into the stencil buffer, then a cover pass
    STRIP,    // x-monotone outlines: trapezoids between the curve and its closing edge
    COLUMNS,  // x-monotone outlines: one quad per framebuffer pixel column, from the outline's heights
              // at the column's centre
    HEIGHTS,  // x-monotone outlines: one quad over the bounding box, its fragments tested against the
              // outline's heights at the column centres, kept in a row of the mask
};
