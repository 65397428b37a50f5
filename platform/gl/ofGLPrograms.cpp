#include "ofGLPrograms.h"

#include <epoxy/gl.h>

#include "ofLog.h"

namespace {

// Window pixels, origin top left, to clip space. aUV says which mask texel a fragment takes (see below).
const char* kVertexShader = R"(#version 330 core
uniform vec2 uViewport;
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUV;
out vec4 vColor;
out vec2 vUV;
void main() {
    gl_Position = vec4(aPos.x / uViewport.x * 2.0 - 1.0, 1.0 - aPos.y / uViewport.y * 2.0, 0.0, 1.0);
    vColor = aColor;
    vUV = aUV;
}
)";

const char* kPlainFragment = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vColor;
}
)";

// Every mask texel is an open span (top, bottom) that a fragment's y must lie in. The mask starts with
// rows of 128 texels (the font atlas, then a row that keeps everything), then rows of one texel per
// framebuffer column. With u >= 0 the texel is (u, v) of the first part and y is 0: the spans there are
// empty or everything. With u < 0 the texel is row v of the second part at the fragment's own column and
// y is its framebuffer y (y down): the span is the inside of an x-monotone polygon at the column's centre.
const char* kMaskedFragment = R"(#version 330 core
uniform samplerBuffer uMask;
uniform float uFramebufferHeight;
uniform int uFramebufferWidth;
in vec4 vColor;
in vec2 vUV;
out vec4 fragColor;
void main() {
    bool column = vUV.x < 0.0;
    int texel = column ? 14464 + int(vUV.y) * uFramebufferWidth + int(gl_FragCoord.x)
                       : int(vUV.y) * 128 + int(vUV.x);
    vec2 span = texelFetch(uMask, texel).rg;
    float y = column ? uFramebufferHeight - gl_FragCoord.y : 0.0;
    if (!(y > span.x && y < span.y)) discard;
    fragColor = vColor;
}
)";

unsigned compile(GLenum type, const char* source) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        ofLogError("ofGLRenderer") << "shader does not compile: " << log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

unsigned link(unsigned vs, const char* fragmentSource) {
    const GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource);
    if (!vs || !fs) {
        if (fs) glDeleteShader(fs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        ofLogError("ofGLRenderer") << "shader does not link";
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

}  // namespace

ofGLPrograms::ofGLPrograms() {
    const GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader);
    const char* fragments[COUNT] = {kPlainFragment, kMaskedFragment};
    for (int i = 0; i < COUNT; ++i) {
        programs_[i] = link(vs, fragments[i]);
        if (programs_[i]) viewportLoc_[i] = glGetUniformLocation(programs_[i], "uViewport");
    }
    if (vs) glDeleteShader(vs);
    if (programs_[MASKED]) {
        glUseProgram(programs_[MASKED]);
        glUniform1i(glGetUniformLocation(programs_[MASKED], "uMask"), kMaskUnit);
        fbHeightLoc_ = glGetUniformLocation(programs_[MASKED], "uFramebufferHeight");
        fbWidthLoc_ = glGetUniformLocation(programs_[MASKED], "uFramebufferWidth");
    }
}

ofGLPrograms::~ofGLPrograms() {
    for (unsigned p : programs_)
        if (p) glDeleteProgram(p);
}

void ofGLPrograms::use(Program program, float width, float height, float fbHeight, int fbWidth) {
    glUseProgram(programs_[program]);
    glUniform2f(viewportLoc_[program], width, height);
    if (program == MASKED) {
        glUniform1f(fbHeightLoc_, fbHeight);
        glUniform1i(fbWidthLoc_, fbWidth);
    }
}
