#pragma once
// The page-image routines: the save rule of every page file, saving one page
// of a file as TIFF, JPEG or PDF, the scanner's blank-page test, merging two
// pages and cutting one into pieces, and the page count of an image file. All
// image work is done by image controls that the caller owns and passes in.
// The routines never show a box: they write their failures to the log (source
// the application title) and return false (TifPagesCount: 1).
//
// Page files: SaveImageEx2/SaveImageEx/SaveImage with compress true and
// append false write a single-page TIFF, CCITT G4 for 1-bit pages and
// lossless for deeper ones, through a temporary file renamed over the target.
//
// Multi-page targets (export, one file per document): page 1 is saved with
// append false, which writes a complete one-page file; pages 2..n with append
// true go into a pending file for that target (the file on disk is not
// touched); finishMultiPageFile writes it complete after the last page. A
// failed page discards the pending file; so does a non-appending save to the
// same target, and discardMultiPageFile.
#include "imaging/ImageControl.h"

#include <QString>

namespace mdlImageProcess {

using imaging::ImageControl;
using imaging::PixHandle;

bool SaveImageEx2(ImageControl& img, const QString& target, bool compress, bool append);
bool SaveImageEx(ImageControl& img, const QString& target, bool compress, bool append);
// Loads page `page` of source into work and saves it to target ("" = over
// source). CompressionRatios: 0 no JPEG factors, 1 both 20, 2 both 40. A
// target whose extension is "jpg" (any case) always gets JFIF data.
bool SaveImage(ImageControl& work, const QString& source, int page, const QString& target, bool compress,
    int CompressionRatios, bool append);
bool SavePDF(ImageControl& work, const QString& source, int page, const QString& target, bool compress,
    int CompressionRatios, bool append);
// Writes the pending multi-page file of target (see above); false and a log
// line when there is none or it cannot be written.
bool finishMultiPageFile(const QString& target);
void discardMultiPageFile(const QString& target);

// Changes img's image (made 1 bit and cropped): pass a copy of the page.
bool IsBlankPage(ImageControl& img);

// The first control then holds the merged page: up-down on a canvas of
// max(W1, W2) x (H1 + H2), left-right (W1 + W2) x max(H1, H2), white, at the
// deeper of the two depths; each page lands whole at its place.
bool MergeImageForTowPage_UpDown(ImageControl& first, ImageControl& second, ImageControl& merge);
bool MergeImageForTowPage_LeftRigth(ImageControl& first, ImageControl& second, ImageControl& merge);

// Saves piece k (from 1) of n of source to target: rows (SplitImageH) or
// columns (SplitImageV) [round(S(k-1)/n), round(Sk/n)), halves to even, so
// the pieces tile the page. work takes the source over.
bool SplitImageH(ImageControl& work, PixHandle source, int k, int n, const QString& target, bool compress);
bool SplitImageV(ImageControl& work, PixHandle source, int k, int n, const QString& target, bool compress);

int TifPagesCount(ImageControl& pageCount, ImageControl& work, const QString& path);

// Makes document archiveNumber of the open batch from every page of source
// (any image file the imaging component reads): one new page file per page,
// in the file's order, and its "Doc.dat". The new document is built in a
// hidden folder beside its place and swapped in only once it is complete, so
// an existing document of that number is replaced on success and kept
// whole on failure. The archive number is trimmed first and then checked
// (platform::checkedName): one that is not a valid name fails; the
// document's id is the trimmed number, and its folder that name in lower
// case. documentId, when given, gets the id the document was made under.
// No box: failures are logged (source "mdlImageProcess") and give false.
bool CreateDocumentForImage(ImageControl& work, ImageControl& pageCount, const QString& source,
    const QString& archiveNumber, QString* documentId = nullptr);

} // namespace mdlImageProcess
