// The OpenGL renderer's shader programs: their sources, composed at start-up with the C++ constants they
// depend on, and their compiling, linking and uniforms. Main thread only, with a current GL context.
#include "ofGLPrograms.h"

#include <epoxy/gl.h>

#include <string>

#include "ofLog.h"

namespace {

// The start of every shader: the version line, then the C++ constants the sources use, by name.
std::string preamble() {
    std::string s = "#version 330 core\n";
    const auto define = [&s](const char* name, int value) {
        s += "#define ";
        s += name;
        s += ' ';
        s += std::to_string(value);
        s += '\n';
    };
    define("POSITION_LOCATION", ofGLPrograms::kPositionLocation);
    define("COLOR_LOCATION", ofGLPrograms::kColorLocation);
    define("MASK_TEXEL_LOCATION", ofGLPrograms::kMaskTexelLocation);
    define("MASK_ATLAS_TEXELS", ofGLFrameBuilder::kMaskAtlasTexels);
    define("MASK_ROW_TEXELS", ofGLFrameBuilder::kMaskRowTexels);
    return s;
}

// Window pixels, origin top left, to clip space by ofGLClipSpace's scale and offset. aUV says which mask
// texel a fragment takes (see below).
const char* kVertexShader = R"(
uniform vec4 uClip;
layout(location = POSITION_LOCATION) in vec2 aPos;
layout(location = COLOR_LOCATION) in vec4 aColor;
layout(location = MASK_TEXEL_LOCATION) in vec2 aUV;
out vec4 vColor;
out vec2 vUV;
void main() {
    gl_Position = vec4(aPos * uClip.xy + uClip.zw, 0.0, 1.0);
    vColor = aColor;
    vUV = aUV;
}
)";

const char* kPlainFragment = R"(
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vColor;
}
)";

// Every mask texel is an open span (top, bottom) that a fragment's y must lie in (ofGLFrameBuilder.h has
// the layout). With u >= 0 the texel is (u, v) of the atlas rows and y is 0: the spans there are empty or
// everything. With u < 0 the texel is row v of the column rows at the fragment's own column and y is its
// framebuffer y (y down): the span is the inside of an x-monotone polygon at the column's centre.
const char* kMaskedFragment = R"(
uniform samplerBuffer uMask;
uniform float uFramebufferHeight;
uniform int uFramebufferWidth;
in vec4 vColor;
in vec2 vUV;
out vec4 fragColor;
void main() {
    bool column = vUV.x < 0.0;
    int texel = column ? MASK_ATLAS_TEXELS + int(vUV.y) * uFramebufferWidth + int(gl_FragCoord.x)
                       : int(vUV.y) * MASK_ROW_TEXELS + int(vUV.x);
    vec2 span = texelFetch(uMask, texel).rg;
    float y = column ? uFramebufferHeight - gl_FragCoord.y : 0.0;
    if (!(y > span.x && y < span.y)) discard;
    fragColor = vColor;
}
)";

unsigned compile(GLenum type, const char* body) {
    const std::string head = preamble();
    const char* parts[2] = {head.c_str(), body};
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 2, parts, nullptr);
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
    static_assert(static_cast<int>(Program::PLAIN) == 0 && static_cast<int>(Program::MASKED) == 1 && kCount == 2,
                  "one fragment shader per program, in the enum's order");
    const char* fragments[kCount] = {kPlainFragment, kMaskedFragment};
    for (int i = 0; i < kCount; ++i) {
        programs_[i] = link(vs, fragments[i]);
        if (programs_[i]) clipLoc_[i] = glGetUniformLocation(programs_[i], "uClip");
    }
    if (vs) glDeleteShader(vs);
    const unsigned masked = programs_[static_cast<int>(Program::MASKED)];
    if (masked) {
        glUseProgram(masked);
        glUniform1i(glGetUniformLocation(masked, "uMask"), kMaskUnit);
        fbHeightLoc_ = glGetUniformLocation(masked, "uFramebufferHeight");
        fbWidthLoc_ = glGetUniformLocation(masked, "uFramebufferWidth");
    }
}

ofGLPrograms::~ofGLPrograms() {
    for (unsigned p : programs_)
        if (p) glDeleteProgram(p);
}

void ofGLPrograms::use(Program program, const FrameSize& size, const ofGLClipSpace& clip) {
    const int i = static_cast<int>(program);
    glUseProgram(programs_[i]);
    glUniform4f(clipLoc_[i], clip.scaleX, clip.scaleY, clip.offsetX, clip.offsetY);
    if (program == Program::MASKED) {
        glUniform1f(fbHeightLoc_, static_cast<float>(size.fbHeight));
        glUniform1i(fbWidthLoc_, size.fbWidth);
    }
}
