/*
 * Decodes stored pictures into QImages and resizes them through the engine's pixel buffer. Scaled
 * takes the decoded image from Get, flattens it with PixelsOf, has forms::ScalePicture resize it
 * and turns the result back with ImageOf. Both maps are keyed by the address of the picture's
 * bytes, so those must neither move nor change while the cache lives.
 */
#include "platform/qt/picture_cache.h"

#include <cstring>

#include "forms/picture_scaling.h"

namespace platform::qt {
namespace {

// Row by row in the formats the decoders give (JPEG and GIF 32-bit, GIF also
// indexed): QImage::pixel() costs a call a pixel, and converting a large image
// hands the work to Qt's thread pool.
forms::PicturePixels PixelsOf(const QImage& image) {
    const auto width = static_cast<std::size_t>(image.width());
    forms::PicturePixels pixels{
        {image.width(), image.height()},
        std::vector<std::uint32_t>(width * static_cast<std::size_t>(image.height()))};
    const QList<QRgb> table = image.colorTable();
    for (int y = 0; y < image.height(); ++y) {
        std::uint32_t* row = &pixels.pixels[static_cast<std::size_t>(y) * width];
        // QImage aligns its lines to 32 bits, so an indexed image 5 pixels wide takes 8 bytes a
        // line, while the engine's rows follow each other without a gap.
        const uchar* line = image.constScanLine(y);
        if (image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32) {
            std::memcpy(row, line, width * sizeof(QRgb));
        } else if (image.format() == QImage::Format_Indexed8) {
            for (std::size_t x = 0; x < width; ++x) {
                // An index beyond a short colour table gives 0, black, instead of a read out of
                // bounds.
                row[x] = line[x] < table.size() ? table[line[x]] : 0;
            }
        } else {
            for (std::size_t x = 0; x < width; ++x) {
                row[x] = image.pixel(static_cast<int>(x), y);
            }
        }
    }
    return pixels;
}

QImage ImageOf(const forms::PicturePixels& pixels) {
    QImage image(pixels.size.width, pixels.size.height, QImage::Format_RGB32);
    const auto width = static_cast<std::size_t>(pixels.size.width);
    for (int y = 0; y < pixels.size.height; ++y) {
        // Format_RGB32 wants the top byte 0xFF.
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        const std::uint32_t* row = &pixels.pixels[static_cast<std::size_t>(y) * width];
        for (std::size_t x = 0; x < width; ++x) {
            line[x] = row[x] | 0xFF000000u;
        }
    }
    return image;
}

}  // namespace

const QImage& PictureCache::Get(const forms::Picture& picture) {
    const auto found = images_.find(picture.bytes.data());
    if (found != images_.end()) {
        return found->second;
    }
    QImage image = QImage::fromData(picture.bytes.data(), static_cast<int>(picture.bytes.size()));
    // A map's entries stay put as others are added, so the reference holds as long as the cache.
    return images_.emplace(picture.bytes.data(), std::move(image)).first->second;
}

const QImage& PictureCache::Scaled(const forms::Picture& picture, forms::Size size) {
    QImage& scaled = scaled_[picture.bytes.data()];
    // A new entry is a null image, 0 by 0, and so gets made here. Another size later overwrites
    // the image that earlier references point to.
    if (scaled.width() != size.width || scaled.height() != size.height) {
        scaled = ImageOf(forms::ScalePicture(PixelsOf(Get(picture)), size));
    }
    return scaled;
}

}  // namespace platform::qt
