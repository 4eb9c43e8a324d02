#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>

#include <optional>
#include <vector>

// Finds where a line of text, as this display's toolkit would render it, is shown in a screenshot:
// the text is drawn once with the given font and colours, then looked for pixel by pixel, with a
// little background around it. Small colour differences are allowed; a different or longer text,
// font or size does not match.
class TTextFinder {
public:
    TTextFinder(const QString &text, const QFont &font, QColor foreground, QColor background);

    // The top-left corner, in screenshot pixels, of the best match whose top-left lies in `area`.
    std::optional<QPoint> find(const QImage &screenshot, QRect area) const;

    // Mismatching pixels of the last best candidate, and the ink pixel count of the sample.
    int bestMismatch() const { return FBestMismatch; }
    int inkCount() const { return int(FInk.size()); }

private:
    int mismatch(const QImage &screenshot, QPoint at, int limit) const;

    QRgb FBackground;
    QImage FSample;
    std::vector<QPoint> FInk;   // sample pixels in the text's colour or part of it
    std::vector<QPoint> FPlain; // the rest, background
    mutable int FBestMismatch = 0;
};
