/*
 * Turns a picture's encoded bytes into a 32-bit GDI bitmap and remembers the result under the
 * address of those bytes. Get looks there first and decodes only on a miss: WIC reads the first
 * frame, converts its pixels and copies them into a bitmap's own memory. A failure at any step
 * gives an empty picture.
 */
#include "platform/win32/picture_cache.h"

#include <span>

namespace platform::win32 {
namespace {

// The first frame of the picture's file, converted to rows of 32-bit BGR pixels.
ComPtr<IWICFormatConverter> DecodeFirstFrame(IWICImagingFactory& factory,
                                             std::span<const std::uint8_t> bytes) {
    ComPtr<IWICStream> stream;
    ComPtr<IWICBitmapDecoder> decoder;
    ComPtr<IWICBitmapFrameDecode> frame;
    // Each step uses what the one before it made, so the chain stops at the first failure. The
    // stream refers to the caller's bytes without copying them, so they must stay in place while
    // the converter is in use.
    ComPtr<IWICFormatConverter> converter;
    // WIC only reads from the buffer; its signature just lacks the const.
    if (FAILED(factory.CreateStream(stream.Put())) ||
        FAILED(stream->InitializeFromMemory(const_cast<BYTE*>(bytes.data()),
                                            static_cast<DWORD>(bytes.size()))) ||
        FAILED(factory.CreateDecoderFromStream(stream.Get(), nullptr,
                                               WICDecodeMetadataCacheOnDemand, decoder.Put())) ||
        FAILED(decoder->GetFrame(0, frame.Put())) ||
        FAILED(factory.CreateFormatConverter(converter.Put())) ||
        FAILED(converter->Initialize(frame.Get(), GUID_WICPixelFormat32bppBGR,
                                     WICBitmapDitherTypeNone, nullptr, 0.0,
                                     WICBitmapPaletteTypeCustom))) {
        return {};
    }
    return converter;
}

DecodedPicture Decode(IWICImagingFactory* factory, std::span<const std::uint8_t> bytes) {
    // The factory is null when the constructor could not create it; every picture then comes out
    // empty.
    if (factory == nullptr || bytes.empty()) {
        return {};
    }
    const ComPtr<IWICFormatConverter> pixels = DecodeFirstFrame(*factory, bytes);
    UINT width = 0;
    UINT height = 0;
    if (!pixels || FAILED(pixels->GetSize(&width, &height)) || width == 0 || height == 0) {
        return {};
    }

    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = static_cast<LONG>(width);
    info.bmiHeader.biHeight = -static_cast<LONG>(height);  // top row first, as WIC gives it
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    BitmapHandle bitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    // Four bytes a pixel keep rows on the 4-byte boundary a DIB needs, without padding: a width of
    // 3 gives 12.
    const UINT stride = width * 4;
    if (!bitmap ||
        FAILED(pixels->CopyPixels(nullptr, stride, stride * height, static_cast<BYTE*>(bits)))) {
        return {};
    }
    return {std::move(bitmap), {static_cast<int>(width), static_cast<int>(height)}};
}

}  // namespace

PictureCache::PictureCache() {
    CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                     IID_PPV_ARGS(factory_.Put()));
}

const DecodedPicture& PictureCache::Get(const forms::Picture& picture) const {
    const auto found = pictures_.find(picture.bytes.data());
    if (found != pictures_.end()) {
        return found->second;
    }
    // An empty result is stored too, so a picture that failed is not tried again. References
    // handed out earlier stay valid, because unordered_map does not move its elements when it
    // grows.
    return pictures_.emplace(picture.bytes.data(), Decode(factory_.Get(), picture.bytes))
        .first->second;
}

}  // namespace platform::win32
