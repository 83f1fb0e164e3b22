/*
 * Finds decoded images by the address of a picture's bytes, which must therefore stay put and
 * unchanged while the cache lives.
 */
#include "platform/qt/picture_cache.h"

namespace platform::qt {

const QImage& PictureCache::Get(const forms::Picture& picture) {
    const auto found = images_.find(picture.bytes.data());
    if (found != images_.end()) {
        return found->second;
    }
    QImage image = QImage::fromData(picture.bytes.data(), static_cast<int>(picture.bytes.size()));
    return images_.emplace(picture.bytes.data(), std::move(image)).first->second;
}

}  // namespace platform::qt
