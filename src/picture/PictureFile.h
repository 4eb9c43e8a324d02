#pragma once

#include "PlotPicture.h"

#include <QString>

#include <optional>
#include <stdexcept>

// A picture that could not be written; the message is for the user and names the reason.
class TPictureError : public std::runtime_error {
public:
    explicit TPictureError(const QString &message)
        : std::runtime_error(message.toStdString()) {}
};

enum class TPictureFormat { Png, Svg };

// The format a file name asks for by its suffix (".png" or ".svg", in any case); none otherwise.
std::optional<TPictureFormat> PictureFormatOf(const QString &fileName);

// The message for a name whose suffix is neither.
QString UnknownPictureFormatMessage(const QString &fileName);

// The name suggested for the picture of a file set: the first file's name with ".png" for its
// suffix, in that file's folder; "polarplot.png" in `folder` when the set is empty.
QString SuggestedPictureName(const QString &firstFile, const QString &folder);

// Writes the picture to `fileName` in the format of its suffix, through a QSaveFile, so a failed
// write leaves any earlier file of that name whole. PNG is `image` as it is; SVG is drawn from
// the scene with vector operations. Throws TPictureError with the system's reason (or with
// SvgNotAvailableMessage, before anything is written, where SVG is not available).
void SavePicture(const QString &fileName, const QImage &image, const TPlotScene &scene);
void SavePng(const QString &fileName, const QImage &image);
void SaveSvg(const QString &fileName, const TPlotScene &scene);

// The PNG file of `image`, exactly its pixels; empty if it cannot be encoded.
QByteArray EncodePng(const QImage &image);

// Whether this build writes SVG: Qt Svg is not part of every Qt (SvgPicture_qtsvg.cpp,
// SvgPicture_none.cpp).
bool SvgAvailable();

// The SVG document of the picture. Throws TPictureError (SvgNotAvailableMessage) where SVG is not
// available.
QByteArray PictureSvg(const TPlotScene &scene);

inline constexpr char SvgNotAvailableMessage[] = "SVG is not available in this build";
