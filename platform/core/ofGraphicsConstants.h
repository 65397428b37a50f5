// Enumerations shared by the drawing calls and the renderers.
#pragma once

enum ofFillFlag { OF_OUTLINE = 0, OF_FILLED = 1 };

enum ofBlendMode {
    OF_BLENDMODE_DISABLED = 0,
    OF_BLENDMODE_ALPHA = 1,
    OF_BLENDMODE_ADD = 2,
    OF_BLENDMODE_SUBTRACT = 3,
    OF_BLENDMODE_MULTIPLY = 4,
    OF_BLENDMODE_SCREEN = 5,
};

// OF_GRADIENT_CIRCULAR: the start colour at the window's centre, the end colour on a circle through
// points just outside the corners.
enum ofGradientMode { OF_GRADIENT_LINEAR = 0, OF_GRADIENT_CIRCULAR = 1, OF_GRADIENT_BAR = 2 };

enum ofWindowMode { OF_WINDOW = 0, OF_FULLSCREEN = 1, OF_GAME_MODE = 2 };

enum ofPrimitiveMode {
    OF_PRIMITIVE_TRIANGLES = 0,
    OF_PRIMITIVE_TRIANGLE_STRIP = 1,
    OF_PRIMITIVE_TRIANGLE_FAN = 2,
    OF_PRIMITIVE_LINES = 3,
    OF_PRIMITIVE_LINE_STRIP = 4,
    OF_PRIMITIVE_LINE_LOOP = 5,
    OF_PRIMITIVE_POINTS = 6,
};
