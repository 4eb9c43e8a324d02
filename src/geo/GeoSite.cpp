/*
 * Reads a site typed by the user and writes sites back as text. ParseSite trims the text and tries
 * the pattern with hemisphere letters after each number, then the one with letters before. It
 * hands each coordinate's six capture groups to ReadCoordinate, which turns sign, degrees,
 * minutes, seconds and letter into signed decimal degrees or a message. The two results are
 * swapped when the letters put longitude first, then checked for one latitude and one longitude
 * and for range. SiteInputText writes six decimals the parser reads back, and PositionText writes
 * four with the locale's decimal point for display.
 */
#include "GeoSite.h"

#include "DegreeSign.h"
#include "ValueFormat.h"

#include <QRegularExpression>

#include <cmath>

namespace {

// The message for empty text and for text neither pattern matches, where no narrower reason can be
// given.
const QString Example = QStringLiteral(
    "Give the site as latitude and longitude, in decimal degrees (52.37, 4.90) or in degrees, "
    "minutes and seconds (52°22'12\"N 4°54'E); north and east are positive.");

// One coordinate: an optional sign, degrees with an optional degree sign, then optional minutes
// (' or ′) and seconds (" or ″ or ''), with the hemisphere letter after it (or, in the prefix
// form, before it). Six groups: sign, degrees, degree sign, minutes, seconds, letter.
QString CoordinatePattern(bool prefix) {
    const QString letter = QStringLiteral("([NSEWnsew])?");
    // Groups in order: sign (plus, hyphen or Unicode minus), degrees ("52", "52." or ".5"), degree
    // sign, minutes, seconds. Seconds may follow degrees with no minutes between them.
    const QString number = QStringLiteral(
        R"(([+\-−])?\s*(\d+(?:\.\d*)?|\.\d+)\s*(°|º|˚)?)"
        R"((?:\s*(\d+(?:\.\d*)?)\s*['′’])?(?:\s*(\d+(?:\.\d*)?)\s*(?:"|″|”|''|′′))?)");
    return prefix ? QStringLiteral("\\s*") + letter + QStringLiteral("\\s*") + number +
                        QStringLiteral("\\s*")
                  : QStringLiteral("\\s*") + number + QStringLiteral("\\s*") + letter +
                        QStringLiteral("\\s*");
}

// The two coordinates, apart by a comma, a semicolon, a slash or just space after a mark.
QRegularExpression SitePattern(bool prefix) {
    const QString coordinate = CoordinatePattern(prefix);
    // The lookbehind allows a plain space as the separator only when the first coordinate ends in
    // whitespace, a mark or a letter. "52.37 4.90" matches because the first coordinate's trailing
    // \s* takes the space, but "5237" can never split between two digits.
    return QRegularExpression(QStringLiteral("^") + coordinate +
                              QStringLiteral(R"((?:[,;/]\s*|(?<=[\s°º˚'′’"″”NSEWnsew])))") +
                              coordinate + QStringLiteral("$"));
}

// One coordinate, already signed. The letter is kept so ParseSite can tell latitude from
// longitude.
struct TCoordinate {
    double Degrees = 0.0;
    QChar Letter; // upper case N, S, E or W; null when none was given
};

// ReadCoordinate sets either Value or Error, never both.
struct TCoordinateParse {
    std::optional<TCoordinate> Value;
    QString Error;
};

// `first` is the coordinate's first capture group, 1 or 7. In prefix form the letter is group
// `first` and the number's groups follow it; in suffix form the letter is group `first` + 5.
TCoordinateParse ReadCoordinate(const QRegularExpressionMatch &match, int first, bool prefix) {
    const int number = prefix ? first + 1 : first;
    // Upper-casing lets "n" and "w" count as "N" and "W".
    const QString letterText = match.captured(prefix ? first : first + 5).toUpper();
    const QString sign = match.captured(number);
    const QString degreesText = match.captured(number + 1);
    const QString minutesText = match.captured(number + 3);
    const QString secondsText = match.captured(number + 4);
    // Any sign together with a letter is refused, even "+".
    if (!letterText.isEmpty() && !sign.isEmpty())
        return {
            std::nullopt,
            QStringLiteral("Give either a sign or a hemisphere letter (N, S, E, W), not both.")};
    const bool hasMinutes = !minutesText.isEmpty();
    const bool hasSeconds = !secondsText.isEmpty();
    const double degrees = degreesText.toDouble();
    double minutes = minutesText.toDouble();
    const double seconds = secondsText.toDouble();
    // These checks apply only when minutes or seconds were given. Plain decimal degrees such as
    // 52.37 skip them and are bounded later by ParseSite.
    if (hasMinutes || hasSeconds) {
        if (degreesText.contains(QLatin1Char('.')))
            return {std::nullopt,
                    QStringLiteral("Degrees with minutes or seconds must be whole degrees.")};
        // Fractional minutes are accepted without seconds, as in 22.2'.
        if (hasSeconds && hasMinutes && minutesText.contains(QLatin1Char('.')))
            return {std::nullopt, QStringLiteral("Minutes with seconds must be whole minutes.")};
        // The test is on the value, so 59.99 passes and 60 fails.
        if (minutes >= 60.0)
            return {std::nullopt,
                    QStringLiteral("Minutes must be less than 60, not %1.").arg(minutesText)};
        if (seconds >= 60.0)
            return {std::nullopt,
                    QStringLiteral("Seconds must be less than 60, not %1.").arg(secondsText)};
    }
    // Missing parts read as 0. For 52°22'12"N: minutes = 22 + 12/60 = 22.2, and value = 52 +
    // 22.2/60 = 52.37.
    minutes += seconds / 60.0;
    double value = degrees + minutes / 60.0;
    const QChar letter = letterText.isEmpty() ? QChar() : letterText.front();
    // Any sign other than "+" is a hyphen or Unicode minus, so it negates.
    if (!sign.isEmpty() && sign != QLatin1String("+"))
        value = -value;
    // A sign and a letter never both reach this point, so the value is negated at most once.
    if (letter == QLatin1Char('S') || letter == QLatin1Char('W'))
        value = -value;
    return {TCoordinate{value, letter}, {}};
}

bool IsLatitudeLetter(QChar letter) {
    return letter == QLatin1Char('N') || letter == QLatin1Char('S');
}
bool IsLongitudeLetter(QChar letter) {
    return letter == QLatin1Char('E') || letter == QLatin1Char('W');
}

// Ten significant digits with trailing zeros dropped, so an error shows 91.5 rather than a padded
// number.
QString Degrees(double value) {
    return QString::number(value, 'g', 10);
}

} // namespace

TSiteParse ParseSite(const QString &text) {
    // Both patterns are built once, on the first call, and shared by every later call.
    static const QRegularExpression suffixed = SitePattern(false);
    static const QRegularExpression prefixed = SitePattern(true);
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {std::nullopt, Example};
    bool prefix = false;
    // The suffix form is tried first. Text without letters, such as "52 4", already matches it, so
    // the prefix form is reached only when letters lead.
    QRegularExpressionMatch match = suffixed.match(trimmed);
    if (!match.hasMatch()) {
        prefix = true;
        match = prefixed.match(trimmed);
    }
    if (!match.hasMatch())
        return {std::nullopt, Example};
    // Each coordinate has six groups, so the second coordinate starts at group 7.
    const TCoordinateParse first = ReadCoordinate(match, 1, prefix);
    if (!first.Value)
        return {std::nullopt, first.Error};
    const TCoordinateParse second = ReadCoordinate(match, 7, prefix);
    if (!second.Value)
        return {std::nullopt, second.Error};
    TCoordinate latitude = *first.Value;
    TCoordinate longitude = *second.Value;
    // Letters may put the longitude first.
    if (IsLongitudeLetter(latitude.Letter) || IsLatitudeLetter(longitude.Letter))
        std::swap(latitude, longitude);
    // After at most one swap, a letter still on the wrong side means both coordinates are
    // latitudes or both are longitudes. For "52N 4N" the values swap and still fail here.
    if (IsLongitudeLetter(latitude.Letter) || IsLatitudeLetter(longitude.Letter))
        return {std::nullopt,
                QStringLiteral("Give one latitude (N or S) and one longitude (E or W).")};
    // NaN compares false with 90, so the isfinite test is what refuses it.
    if (!std::isfinite(latitude.Degrees) || std::abs(latitude.Degrees) > 90.0)
        return {std::nullopt, QStringLiteral("The latitude %1 lies outside -90 to 90 degrees.")
                                  .arg(Degrees(latitude.Degrees))};
    if (!std::isfinite(longitude.Degrees) || std::abs(longitude.Degrees) > 180.0)
        return {std::nullopt, QStringLiteral("The longitude %1 lies outside -180 to 180 degrees.")
                                  .arg(Degrees(longitude.Degrees))};
    return {TGeoSite{latitude.Degrees, longitude.Degrees}, {}};
}

// QString::number always writes "." as the decimal point, so the text reads back through ParseSite
// whatever the locale.
QString SiteInputText(const TGeoSite &site) {
    return QString::number(site.Latitude, 'f', 6) + QStringLiteral(", ") +
           QString::number(site.Longitude, 'f', 6);
}

QString PositionText(double latitude, double longitude) {
    const QChar point = LocaleDecimalPoint();
    const auto part = [point](double value, char positive, char negative) {
        // The absolute value is formatted because the hemisphere letter carries the sign: -33.92
        // gives "33.9200° S".
        QString text = QString::number(std::abs(value), 'f', 4);
        // QString::number always writes ".", so it is swapped for the locale's point afterwards.
        text.replace(QLatin1Char('.'), point);
        return text + DegreeSign + QLatin1Char(' ') +
               QLatin1Char(value < 0.0 ? negative : positive);
    };
    return part(latitude, 'N', 'S') + QStringLiteral("  ") + part(longitude, 'E', 'W');
}
