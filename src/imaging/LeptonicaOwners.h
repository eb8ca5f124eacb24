#pragma once
// Owners for Leptonica's boxes and containers, as PixHandle owns a PIX: each
// destroys what it holds when it goes, so an operation that throws half-way
// leaks nothing. Adopt a result on the line that returns it and check it there
// (owned() below). For imaging/'s .cpp files only: it includes Leptonica.
#include "imaging/ImagingError.h"

#include <leptonica/allheaders.h>

#include <memory>

namespace imaging {

namespace detail {
template <typename T, void (*Destroy)(T**)> struct LeptonicaDestroy {
    void operator()(T* p) const { Destroy(&p); }
};

// A pointer array of byte arrays: the byte arrays still in it go with it.
struct ByteaArrayDestroy {
    void operator()(L_PTRA* pa) const
    {
        l_int32 maxIndex = -1;
        ptraGetMaxIndex(pa, &maxIndex);
        for (l_int32 i = 0; i <= maxIndex; ++i) {
            auto* ba = static_cast<L_BYTEA*>(ptraRemove(pa, i, L_NO_COMPACTION));
            if (ba)
                l_byteaDestroy(&ba);
        }
        ptraDestroy(&pa, FALSE, FALSE);
    }
};
} // namespace detail

using BoxOwner = std::unique_ptr<BOX, detail::LeptonicaDestroy<BOX, boxDestroy>>;
using BoxaOwner = std::unique_ptr<BOXA, detail::LeptonicaDestroy<BOXA, boxaDestroy>>;
using PixaOwner = std::unique_ptr<PIXA, detail::LeptonicaDestroy<PIXA, pixaDestroy>>;
using NumaOwner = std::unique_ptr<NUMA, detail::LeptonicaDestroy<NUMA, numaDestroy>>;
using ByteaOwner = std::unique_ptr<L_BYTEA, detail::LeptonicaDestroy<L_BYTEA, l_byteaDestroy>>;
using ByteaArrayOwner = std::unique_ptr<L_PTRA, detail::ByteaArrayDestroy>;

// Takes over a result of Leptonica; a null one throws ImagingError
// (OperationFailed) naming the operation.
template <typename Owner> Owner owned(typename Owner::pointer p, const char* op)
{
    if (!p)
        throw ImagingError(ImageError::OperationFailed, operationText(op, QStringLiteral("图像处理失败")));
    return Owner(p);
}

// A Leptonica status: anything but 0 throws ImagingError naming the operation.
inline void checkStatus(l_ok status, const char* op)
{
    if (status != 0)
        throw ImagingError(ImageError::OperationFailed, operationText(op, QStringLiteral("图像处理失败")));
}

} // namespace imaging
