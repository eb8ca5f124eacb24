/*
 * Converts a decoded image to 1, 8 or 32 bits per pixel, removing colour maps and flattening
 * alpha.
 */
#include "imaging/Normalise.h"

#include <leptonica/allheaders.h>

namespace imaging {

PixHandle normalise(PixHandle pix)
{
    Pix* p = pix.get();
    if (!p)
        return {};
    if (pixGetColormap(p)) {
        // A 1-bit colour-mapped image stays binary; other depths convert according to the source.
        const int type = pixGetDepth(p) == 1 ? REMOVE_CMAP_TO_BINARY : REMOVE_CMAP_BASED_ON_SRC;
        pix = PixHandle::adopt(pixRemoveColormap(p, type));
        if (!pix)
            return {};
        p = pix.get();
    }
    const int d = pixGetDepth(p);
    if (d == 32 && pixGetSpp(p) == 4) {
        // The image is blended over white, then marked as three samples per pixel; failure of
        // either step gives null.
        PixHandle flat = PixHandle::adopt(pixAlphaBlendUniform(p, 0xffffff00));
        if (!flat || pixSetSpp(flat.get(), 3) != 0)
            return {};
        return flat;
    }
    if (d == 1 || d == 8 || d == 32)
        return pix;
    if (d == 24)
        return PixHandle::adopt(pixConvertTo32(p));
    // A 16-bit image keeps its most significant byte.
    if (d == 16)
        return PixHandle::adopt(pixConvert16To8(p, L_MS_BYTE));
    return PixHandle::adopt(pixConvertTo8(p, 0));
}

} // namespace imaging
