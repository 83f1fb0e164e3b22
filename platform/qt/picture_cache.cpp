#include "platform/qt/picture_cache.h"

#include "forms/picture_scaling.h"

namespace platform::qt {
namespace {

forms::PicturePixels PixelsOf(const QImage& image) {
    forms::PicturePixels pixels{{image.width(), image.height()}, {}};
    pixels.pixels.reserve(static_cast<std::size_t>(image.width()) *
                          static_cast<std::size_t>(image.height()));
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            pixels.pixels.push_back({static_cast<std::uint8_t>(qRed(p)),
                                     static_cast<std::uint8_t>(qGreen(p)),
                                     static_cast<std::uint8_t>(qBlue(p))});
        }
    }
    return pixels;
}

QImage ImageOf(const forms::PicturePixels& pixels) {
    QImage image(pixels.size.width, pixels.size.height, QImage::Format_RGB32);
    for (int y = 0; y < pixels.size.height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < pixels.size.width; ++x) {
            const forms::Rgb& p = pixels.At(x, y);
            line[x] = qRgb(p.red, p.green, p.blue);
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
    return images_.emplace(picture.bytes.data(), std::move(image)).first->second;
}

const QImage& PictureCache::Scaled(const forms::Picture& picture, forms::Size size) {
    QImage& scaled = scaled_[picture.bytes.data()];
    if (scaled.width() != size.width || scaled.height() != size.height) {
        scaled = ImageOf(forms::ScalePicture(PixelsOf(Get(picture)), size));
    }
    return scaled;
}

}  // namespace platform::qt
