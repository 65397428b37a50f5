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
// texel a fragment takes (see below). VARYING is the varyings' interpolation qualifier.
const char* kVertexShader = R"(
uniform vec4 uClip;
layout(location = POSITION_LOCATION) in vec2 aPos;
layout(location = COLOR_LOCATION) in vec4 aColor;
layout(location = MASK_TEXEL_LOCATION) in vec2 aUV;
VARYING out vec4 vColor;
VARYING out vec2 vUV;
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

// The colour as PLAIN takes it (min changes no colour of 1.0 or less): llvmpipe's 8-bit path takes only
// moves and products, so this one it leaves to its general path, which interpolates in full precision.
const char* kSmoothFragment = R"(
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = min(vColor, vec4(1.0));
}
)";

// Every mask texel is the rows [first, end) a fragment is kept in, framebuffer rows counted from the top
// (ofGLFrameBuilder.h has the layout). With u >= 0 the texel is (u, v) of the atlas rows, which keep no
// row or every row. With u < 0 the texel is row v of the column rows at the fragment's own column: the
// rows inside an x-monotone polygon at the column's centre. The fragment's row is the whole part of
// uRowY.x + uRowY.y * gl_FragCoord.y, its centre counted from the top: (height, -1) in the window,
// (0, 1) in a framebuffer drawn top row first (ofGLStencilTarget).
const char* kMaskedFragment = R"(
uniform isamplerBuffer uMask;
uniform vec2 uRowY;
uniform int uFramebufferWidth;
noperspective in vec4 vColor;
noperspective in vec2 vUV;
out vec4 fragColor;
void main() {
    bool column = vUV.x < 0.0;
    int texel = column ? MASK_ATLAS_TEXELS + int(vUV.y) * uFramebufferWidth + int(gl_FragCoord.x)
                       : int(vUV.y) * MASK_ROW_TEXELS + int(vUV.x);
    ivec2 rows = texelFetch(uMask, texel).rg;
    int row = int(uRowY.x + uRowY.y * gl_FragCoord.y);
    if (row < rows.x || row >= rows.y) discard;
    fragColor = vColor;
}
)";

// varying: the vertex shader's interpolation qualifier, empty for perspective-correct.
unsigned compile(GLenum type, const char* body, const char* varying = "") {
    const std::string head = preamble() + "#define VARYING " + varying + "\n";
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
    // w is always 1, so interpolation without the perspective divide gives the same values to the bit, and
    // llvmpipe then skips a reciprocal and a product per varying for every fragment. Only MASKED takes it:
    // llvmpipe's 8-bit path, which PLAIN may take, expects perspective-correct inputs.
    const GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader);
    const GLuint linearVs = compile(GL_VERTEX_SHADER, kVertexShader, "noperspective");
    static_assert(static_cast<int>(Program::PLAIN) == 0 && static_cast<int>(Program::MASKED) == 1 &&
                      static_cast<int>(Program::SMOOTH) == 2 && kCount == 3,
                  "one fragment shader per program, in the enum's order");
    const char* fragments[kCount] = {kPlainFragment, kMaskedFragment, kSmoothFragment};
    for (int i = 0; i < kCount; ++i) {
        programs_[i] = link(static_cast<Program>(i) == Program::MASKED ? linearVs : vs, fragments[i]);
        if (programs_[i]) clipLoc_[i] = glGetUniformLocation(programs_[i], "uClip");
    }
    if (vs) glDeleteShader(vs);
    if (linearVs) glDeleteShader(linearVs);
    const unsigned masked = programs_[static_cast<int>(Program::MASKED)];
    if (masked) {
        glUseProgram(masked);
        glUniform1i(glGetUniformLocation(masked, "uMask"), kMaskUnit);
        rowYLoc_ = glGetUniformLocation(masked, "uRowY");
        fbWidthLoc_ = glGetUniformLocation(masked, "uFramebufferWidth");
    }
}

ofGLPrograms::~ofGLPrograms() {
    for (unsigned p : programs_)
        if (p) glDeleteProgram(p);
}

void ofGLPrograms::use(Program program, const FrameSize& size, const ofGLClipSpace& clip, bool topRowFirst) {
    const int i = static_cast<int>(program);
    glUseProgram(programs_[i]);
    glUniform4f(clipLoc_[i], clip.scaleX, clip.scaleY, clip.offsetX, clip.offsetY);
    if (program == Program::MASKED) {
        if (topRowFirst)
            glUniform2f(rowYLoc_, 0.0f, 1.0f);
        else
            glUniform2f(rowYLoc_, static_cast<float>(size.fbHeight), -1.0f);
        glUniform1i(fbWidthLoc_, size.fbWidth);
    }
}
