#pragma once

#include <QString>

#include <optional>

// The receiver's place on Earth, in degrees on WGS 84: north and east positive.
struct TGeoSite {
    double Latitude = 0.0;  // -90 to 90
    double Longitude = 0.0; // -180 to 180
    friend bool operator==(const TGeoSite &, const TGeoSite &) = default;
};

// A site read from the user's text, or why it could not be.
struct TSiteParse {
    std::optional<TGeoSite> Site;
    QString Error; // empty when Site is set
};

// Reads latitude then longitude (or longitude then latitude when the hemisphere letters say so),
// each in decimal degrees ("52.37, 4.90", "-33.92 18.42") or in degrees, minutes and seconds
// ("52°22'12\"N 4°54'E", "52° 22.2' N, 4° 54' E"). N and E are positive, S and W negative; a
// sign and a letter together, minutes or seconds of 60 or more, a latitude beyond 90 or a
// longitude beyond 180, and anything else are refused with a message that says why.
TSiteParse ParseSite(const QString &text);

// "52.370000, 4.900000": decimal degrees that ParseSite reads back, for the dialog and scripts.
QString SiteInputText(const TGeoSite &site);

// "52.3700° N  4.9000° E" with the locale's decimal point, for the readout and the hints.
QString PositionText(double latitude, double longitude);
