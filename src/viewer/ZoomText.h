#pragma once
// The zoom box's texts: the zoom factor shown as a percentage, the preset
// entries, and the reading of a typed zoom.
#include <QString>
#include <QStringList>

#include <optional>

namespace viewer {

class ZoomText {
public:
    // The factor (1 = actual size) as "###.00%": times 100, two decimals, no
    // zero before the decimal point (1 gives "100.00%", 0.005 ".50%").
    static QString format(double factor);

    // The zoom box's entries, and the factor of entry index (0..4).
    static QStringList presets();
    static std::optional<float> presetFactor(int index);

    enum class Kind { Empty, NotANumber, Factor };
    struct Typed {
        Kind kind = Kind::Empty;
        float factor = 0; // for Factor: the typed percentage times 0.01
    };
    // Enter in the zoom box: the text trimmed; a "%" anywhere drops the last
    // character; what is left must read as a number above 0 ("0" and
    // negative values count as not a number). The factor is not bounded here.
    static Typed parse(const QString& text);
};

} // namespace viewer
