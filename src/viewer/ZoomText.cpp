/*
 * Converts between zoom factors and the zoom box's percentage texts, and holds its five preset
 * entries together with their factors.
 */
#include "viewer/ZoomText.h"

#include <cmath>

namespace viewer {

QString ZoomText::format(double factor)
{
    QString s = QString::number(factor * 100.0, 'f', 2);
    if (s.startsWith(QLatin1String("0.")))
        s.remove(0, 1);
    else if (s.startsWith(QLatin1String("-0.")))
        s.remove(1, 1);
    return s + QLatin1Char('%');
}

QStringList ZoomText::presets()
{
    return { QStringLiteral("25%"), QStringLiteral("50%"), QStringLiteral("100%"), QStringLiteral("200%"),
        QStringLiteral("400%") };
}

std::optional<float> ZoomText::presetFactor(int index)
{
    // Kept in the same order as presets(), so an entry's index in the box gives its factor.
    static const float factors[] = { 0.25f, 0.5f, 1.0f, 2.0f, 4.0f };
    if (index < 0 || index > 4)
        return std::nullopt;
    return factors[index];
}

ZoomText::Typed ZoomText::parse(const QString& text)
{
    QString t = text.trimmed();
    // The Typed defaults give Kind::Empty with factor 0.
    if (t.isEmpty())
        return {};
    if (t.contains(QLatin1Char('%')))
        t.chop(1);
    bool ok = false;
    const double v = t.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v) || v <= 0)
        return { Kind::NotANumber, 0 };
    // Percent to factor: "150%" reads as 150 and gives 1.5.
    return { Kind::Factor, static_cast<float>(v) * 0.01f };
}

} // namespace viewer
