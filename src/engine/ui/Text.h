#pragma once
// A text drawn inside its rectangle. fontSize is in canvas units (so text scales with the
// canvas); font names a font under content/fonts without extension, "" for the default.

#include "engine/ui/Graphic.h"

#include <string>

namespace th {

// Where the text sits in its rectangle (the numbers scene files use).
enum class TextAlignment {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};

enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };

class Text : public Graphic {
public:
    Text() { color = {0.2f, 0.2f, 0.2f, 1}; }

    std::string text;
    std::string font;
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    TextAlignment alignment = TextAlignment::UpperLeft;

    void Reflect(Fields& f) override;
};

} // namespace th
