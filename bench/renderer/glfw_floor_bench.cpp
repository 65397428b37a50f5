// The floor under the viewer's CPU figures: a bare GLFW window with the viewer's context (OpenGL 3.3
// core, 8 stencil bits, no depth) that only clears and swaps, paced at 60 frames a second, under its
// own Xvfb. With --quad it also draws one full-window quad each frame. Prints the CPU it took in % of
// one core (process, main thread, llvmpipe's raster threads, the rest, and the X server) and the frame
// time, in the frame benchmark's words. Main thread only.
//
//   glfw_floor_bench [--seconds T] [--quad] [--unpaced]
#include <epoxy/gl.h>
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "ThreadCpu.h"
#include "XvfbSession.h"

namespace {

using Clock = std::chrono::steady_clock;

// Needs a current context. Corners pass through as clip coordinates, with no transform or uniform,
// from attribute 0, so the vertex array set up in main must feed two floats there.
unsigned quadProgram() {
    const char* vs =
        "#version 330 core\nlayout(location = 0) in vec2 p;\nvoid main() { gl_Position = vec4(p, 0, 1); }\n";
    const char* fs = "#version 330 core\nout vec4 c;\nvoid main() { c = vec4(0.02, 0.02, 0.02, 1); }\n";
    const GLuint v = glCreateShader(GL_VERTEX_SHADER), f = glCreateShader(GL_FRAGMENT_SHADER);
    glShaderSource(v, 1, &vs, nullptr);
    glShaderSource(f, 1, &fs, nullptr);
    glCompileShader(v);
    glCompileShader(f);
    const GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    return p;
}

// Takes its own copy, so sorting leaves the caller's samples in time order. The rank is rounded
// down: of 5 samples, p = 0.95 gives index 3 (from 3.8), the fourth smallest. No samples give 0.
double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(p * (v.size() - 1))];
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = 5;
    bool quad = false, unpaced = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // As the last argument, with no value after it, --seconds is ignored and the default
        // stays.
        if (a == "--seconds" && i + 1 < argc)
            seconds = std::atof(argv[++i]);
        else if (a == "--quad")
            quad = true;
        else if (a == "--unpaced")
            unpaced = true;
    }
    // The X server has to be up before glfwInit connects to it; the || below skips GLFW altogether
    // when the session failed.
    vexlo_test::XvfbSession xvfb(1024, 768, true);
    if (!xvfb.ok() || !glfwInit()) {
        std::fprintf(stderr, "glfw_floor_bench: no X server or no GLFW: %s\n", xvfb.error().c_str());
        return 1;
    }
    // Hints only affect windows created after them, so they all come before glfwCreateWindow.
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
    glfwWindowHint(GLFW_STENCIL_BITS, 8);
    glfwWindowHint(GLFW_DEPTH_BITS, 0);
    GLFWwindow* window = glfwCreateWindow(1024, 768, "floor", nullptr, nullptr);
    if (!window) {
        std::fprintf(stderr, "glfw_floor_bench: no OpenGL 3.3 core window\n");
        glfwTerminate();
        return 1;
    }
    // The swap interval and every GL call below act on the current context, so this comes first.
    glfwMakeContextCurrent(window);
    glfwSwapInterval(unpaced ? 0 : 1);
    GLuint vao = 0, vbo = 0, program = 0;
    // A core profile draws only with a vertex array bound. This one stays bound, so the loop needs
    // just the program and the draw call for the two triangles.
    if (quad) {
        const float corners[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
        glGenVertexArrays(1, &vao);
        glBindVertexArray(vao);
        glGenBuffers(1, &vbo);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
        program = quadProgram();
    }

    vexlo_bench::ThreadCpuMeter cpu(getpid()), xcpu(xvfb.pid());
    const auto start = Clock::now();
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 60));
    auto next = start, last = start;
    bool metering = false;
    std::vector<double> intervals;
    // The warm-up second is added on top, so the metered part lasts about the requested time.
    while (Clock::now() - start < std::chrono::duration<double>(1.0 + seconds)) {
        const auto now = Clock::now();
        if (now - start > std::chrono::seconds(1)) {  // the first second is warm-up
            // The pass that starts the meters records no interval. Each later one records the time
            // since the previous pass began, so drawing, swap and sleep all count.
            if (!metering) {
                cpu.start();
                xcpu.start();
                metering = true;
            } else {
                intervals.push_back(std::chrono::duration<double, std::milli>(now - last).count());
            }
        }
        last = now;
        glClearColor(0.12f, 0.12f, 0.12f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        if (quad) {
            glUseProgram(program);
            glDrawArrays(GL_TRIANGLES, 0, 6);
        }
        glfwSwapBuffers(window);
        glfwPollEvents();
        if (!unpaced) {
            // The deadline advances from the start time, not from now, so a late pass does not
            // shift the schedule: after a first pass of 20 ms, the next deadline is still 33.3 ms.
            // A deadline already past means no sleep.
            next += period;
            std::this_thread::sleep_until(next);
        }
    }
    const vexlo_bench::CpuSplit c = cpu.stop(), x = xcpu.stop();
    // The rate is derived from the median interval, so a few slow frames hardly move it: 16.67 ms
    // reads as 60.0 frames/s. The empty check avoids dividing by percentile's 0.
    std::printf(
        "bare GLFW clear%s + swap %s: %.1f frames/s, frame median %.2f ms p95 %.2f ms; "
        "CPU %% of a core: process %.0f (main %.0f, raster %.0f, other %.0f), Xvfb %.0f\n",
        quad ? " + full-window quad" : "", unpaced ? "unpaced" : "paced",
        intervals.empty() ? 0.0 : 1000.0 / percentile(intervals, 0.5), percentile(intervals, 0.5),
        percentile(intervals, 0.95), c.process, c.main, c.raster, c.other, x.process);
    glfwDestroyWindow(window);
    glfwTerminate();
    return 0;
}
