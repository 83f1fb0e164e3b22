/*
 * Converts a font request's points to pixels at a DPI, keeping the rest.
 */
#include "forms/font.h"

#include "forms/units.h"

namespace forms {

Font ResolveFont(const FontRequest& request, int dpi) {
    return {request.family, PointsToPixels(request.points, dpi), request.weight, request.charset};
}

}  // namespace forms
