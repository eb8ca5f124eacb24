#pragma once
// ImageControl: one image control of the imaging component. Each instance holds
// at most one page image (a PixHandle) with its load and save settings, its last
// error, the processing area, the merge mode, the rubber band and the view state
// (zoom, fit, mouse tool) that a visible view paints from. Hidden work images
// and the viewer's visible views are both ImageControls; the widgets in viewer/
// own one each and paint it (see PixImage.h), this class never paints.
//
// Handles: handle() lends the image (the control keeps it), assignHandle() hands
// one over (the control takes it; with the merge mode on it is merged into the
// processing area instead), copyHandle() makes a new image for another control
// or the clean-up component. No caller frees an image.
//
// Errors. load() and save() never throw: they report through lastError()
// (0 = success) and lastErrorText(). Every other operation that fails throws
// ImagingError (its what() names the operation and the cause) and leaves the
// image as it was; lastError() is then set as well. An operation on an empty
// control fails with ImageError::NoImage.
//
// Units: pixels, image coordinates (0,0 top left). Angles in degrees, positive
// turns counter-clockwise. Depths: 1 (1 = black), 8 (grey), 32 (colour, reported
// as 24 bits per pixel by bitsPerPixel()).
#include "imaging/ImagingError.h"
#include "imaging/PixHandle.h"
#include "imaging/SaveCodes.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace imaging {

class ImageControl {
public:
    ImageControl();
    ~ImageControl();
    ImageControl(const ImageControl&) = delete;
    ImageControl& operator=(const ImageControl&) = delete;

    // ---- Loading -----------------------------------------------------------
    // Page number (from 1) for the next load; 1 when never set.
    void setPageNumber(int page);
    int pageNumber() const { return m_pageNumber; }
    // Loads page pageNumber() of fileName (TIFF, JPEG, PNG, BMP, GIF, PNM).
    // The empty name unloads (and succeeds). On failure the control is empty
    // and lastError() tells why; it never holds a partial image.
    void load(const QString& fileName);
    // The file the image came from ("" when none or assigned).
    QString fileName() const { return m_fileName; }
    // Pages of a file (1 for single-image formats). Throws when unreadable.
    int pageCount(const QString& fileName);
    // Deletes page `page` (from 1) of a multi-page TIFF, rewriting the file
    // through a temporary file. Deleting its only page fails. Throws.
    void deletePage(const QString& fileName, int page);

    int lastError() const { return static_cast<int>(m_lastError); }
    QString lastErrorText() const { return m_lastErrorText; }
    // Sets lastError() back to 0 (done by every successful load and save).
    void clearLastError();

    // ---- Handle and picture ------------------------------------------------
    bool hasImage() const { return static_cast<bool>(m_pix); }
    // Lends the image; the control keeps it. Null when empty.
    const PixHandle& handle() const { return m_pix; }
    // Takes the image over and shows it. With the merge mode on, the image is
    // merged into the processing area of the image already held instead (see
    // setMergeMode). A null handle empties the control (no merge).
    void assignHandle(PixHandle pix);
    // A new image, for another control or the clean-up component. Null when empty.
    PixHandle copyHandle() const;
    // Picture copy: the other control gets a copy of this image.
    void copyPictureTo(ImageControl& other) const;
    // The other control gets this page's 1-bit form, as colourDepth(1, 1, 0)
    // makes it, straight from the page: no copy at the page's own depth is
    // made first. Empty when it cannot be made.
    void copyBitonalTo(ImageControl& other) const;
    // Empties the control (image, file name); settings stay.
    void clearPicture();

    // ---- Geometry ----------------------------------------------------------
    int width() const;
    int height() const;
    // 1, 8 or 24 (a colour page reports 24 whatever is stored); 0 when empty.
    int bitsPerPixel() const;
    int xResolution() const;
    int yResolution() const;
    void setResolution(int xdpi, int ydpi);

    // ---- View state (painted by the viewer) --------------------------------
    // Fit code: 2 whole page, 0 width, 1 whole page as well; -1 when a zoom
    // factor was set instead. Storing only: the view computes the factor from
    // its size (fitZoom) and reports it back with setZoom.
    void zoomToFit(int fitCode);
    int fitCode() const { return m_fitCode; }
    // Zoom factor, 1 = actual size. Setting it ends the fit (fitCode() -1).
    void setZoom(double factor);
    double zoom() const { return m_zoom; }
    // The factor that fits this image into a view of the given size by code.
    double fitZoom(int fitCode, int viewWidth, int viewHeight) const;

    // Mouse tool (tool code, then the mouse button and the shift state it
    // works with: 1 the left button, 0 no shift key, as the callers pass).
    void setMouseTool(int toolCode, int button = 1, int shift = 0);
    int mouseTool() const { return m_mouseTool; }
    // Mouse actions 6, 7 and 8 on or off (stored for the view; other ids are ignored).
    void setMouseAction(int action, bool on);
    bool mouseAction(int action) const;

    // ---- Rubber band (image pixels) ----------------------------------------
    // Start (on) or stop (off) the band at x, y; the last value (0 at every
    // call) has no effect. A stopped band keeps no rectangle (left, top,
    // width, height all 0).
    void setRubberBand(bool on, int x, int y, int = 0);
    // Moves the band's free corner to x, y (ignored when no band is on).
    void updateRubberBand(int x, int y);
    bool rubberBandOn() const { return m_bandOn; }
    // The band normalised (left/top the smaller corner), clipped to the image.
    int rubberBandLeft() const;
    int rubberBandTop() const;
    int rubberBandWidth() const;
    int rubberBandHeight() const;
    // A new image of the part inside the band. Throws when there is no band
    // inside the image or no image.
    PixHandle rubberBandImage() const;

    // ---- Turns and geometry operations (whole image) -----------------------
    // Any real angle, positive counter-clockwise. Multiples of 90 are exact;
    // other angles keep the page size and bring in white corners.
    void rotate(double degrees);
    void crop(int left, int top, int width, int height);
    // Colour depth: bits 1, 8 or 24 (32 accepted as 24). Palette code: to 1 bit,
    // 0 = threshold at the page's own level (Otsu), 1 = fixed mid-grey threshold;
    // to 8 bit, 0 = grey, 1 = grey as well. Dither code 0 none, 1 error diffusion
    // (to 1 bit only).
    void colourDepth(int bits, int palette, int dither);
    // Resize to width x height; method 0 stretches (the only method).
    void resize(int method, int width, int height);
    // A white (or coloured) canvas. bpp 1, 8 or 24/32. colour: a Windows
    // colour value 0x00BBGGRR, or a system colour index with the top bit set
    // (0x80000005, the window background, is white).
    void blankCanvas(int width, int height, int bpp, quint32 colour);

    // ---- Corrections -------------------------------------------------------
    // Each has a form for 1-bit pages and one for deeper pages; either form
    // accepts any depth. Depth stays unless said (see Corrections.h for what
    // each value means).
    // Black blobs within maxWidth x maxHeight go; deeper pages: 3 x 3 median.
    void despeckle1Bit(int maxWidth, int maxHeight);
    void despeckle();
    // Straightens a text page; returns the turn made (degrees, ccw; 0 when no
    // skew was found or it is below minAngle). searchRange in tenths of a
    // degree either way; measureArea the central per cent measured. Turned-in
    // corners are white and the page keeps its size (fillColour and enlarge
    // are fixed so). The deeper form: 0 = the defaults, else the least turn
    // in tenths of a degree.
    double deskew1Bit(double minAngle, int searchRange, quint32 fillColour, bool enlarge, int measureArea);
    double deskew(int threshold);
    // The dark border reaching in from the page's edges becomes white; content
    // touching it stays whole. darkness: fraction of full scale below which a
    // deeper page's pixel is dark; fringe: pixels cleared beyond the border.
    void removeBorder1Bit();
    void removeBorder(double darkness, int fringe);
    // Signed amounts: brightness 4 levels per unit; contrast stretches levels
    // from mid-grey by 2^(amount/16). A 1-bit page is worked on as grey and
    // thresholded back to 1 bit as colourDepth(1, 0, 0) does: its depth stays.
    void brightness(int amount);
    void contrast(int amount);
    // The second value (0 at every call) has no effect.
    void sharpenText(int strength, int = 0);
    void softenText(int strength, int = 0);
    // Background removal by eight values, of which two take effect. The form
    // follows the page's depth (the eighth value, 1 for 1-bit pages and 2 for
    // deeper ones at every call, is not consulted). 1-bit pages: black blobs
    // within speckSize x speckSize pixels go (at least 1). Deeper pages: the
    // background is flattened, then levels above whiteLevel become white
    // (kept within 1 to 255). The first four values and the sixth have no
    // effect.
    void removeBackground(int, int, int, int, int speckSize, int, int whiteLevel, int form);

    // ---- Processing area ---------------------------------------------------
    // While on, the in-place operations (despeckle, brightness, contrast,
    // sharpen, soften, background, mark red, remove specks) act inside the area
    // only, and a merged image lands in it. Geometry operations ignore it.
    void setProcessingArea(bool on, int left, int top, int width, int height);
    bool processingAreaOn() const { return m_areaOn; }
    int areaLeft() const { return m_areaLeft; }
    int areaTop() const { return m_areaTop; }
    int areaWidth() const { return m_areaWidth; }
    int areaHeight() const { return m_areaHeight; }
    // The marks (black, or darker than mid-grey) become the colour; the page
    // becomes a colour page.
    void markRed(int mode, int red, int green, int blue);
    // Black blobs of at most maxArea pixels become white; depth stays. The
    // second and third values (0 at every call) have no effect, nor has
    // toWhite (1 at every call: white is the only colour the specks take).
    void removeSpecks(int maxArea, int, int, int toWhite);

    // ---- Merge -------------------------------------------------------------
    // Merge mode (on, method, -, whiteTransparent, -, opacity, -): while on,
    // assignHandle merges into the processing area (the page when the area is
    // off) instead of replacing the image. method 0: the image keeps its size
    // at the area's top left, cut at the area's edges; 3: stretched over the
    // area. whiteTransparent: its white leaves the page as it is. opacity in
    // per cent, 0 and 100 opaque. The merged image takes the page's depth.
    // The third, fifth and seventh values (0 at every call) have no effect.
    // The merge flag is kept for the callers; the mode decides.
    void setMergeMode(bool on, int method, int, bool whiteTransparent, int, int opacity, int);
    bool mergeModeOn() const { return m_mergeOn; }
    int mergeMethod() const { return m_mergeMethod; }
    void setMergeFlag(bool on) { m_mergeFlag = on; }
    bool mergeFlag() const { return m_mergeFlag; }

    // ---- Blank-page test ---------------------------------------------------
    // Runs on a 1-bit image (throws otherwise); result also kept for isBlank().
    // Blank only when the ink covers at most inkPerTenThousand / 10000 of
    // the page and, specks (blobs within speckSize x speckSize pixels) set
    // aside unless countSpecks, at most maxBlobs blobs remain and no blob or
    // close group of blobs reaches 2 mm at the page's resolution (300 dpi
    // when it has none): any deliberate mark keeps the page.
    bool testBlankPage(int speckSize, int maxBlobs, int inkPerTenThousand, bool countSpecks);
    bool isBlank() const { return m_isBlank; }

    // ---- Save --------------------------------------------------------------
    void setSaveFileName(const QString& name) { m_saveFileName = name; }
    QString saveFileName() const { return m_saveFileName; }
    void setSaveFileType(int code) { m_saveFileType = code; }
    int saveFileType() const { return m_saveFileType; }
    void setSaveCompression(int code) { m_saveCompression = code; }
    int saveCompression() const { return m_saveCompression; }
    // The two JPEG factors (both always set alike). Quality is 100 - factor;
    // never set means factor 10 (quality 90).
    void setJpegFactors(int luminance, int chrominance);
    // Back to "never set" (factor 10).
    void clearJpegFactors();
    int jpegLuminanceFactor() const { return m_jpegLum; }
    int jpegChrominanceFactor() const { return m_jpegChrom; }
    bool jpegFactorsSet() const { return m_jpegSet; }
    void setSavePdfCompression(int code) { m_pdfCompression = code; }
    int savePdfCompression() const { return m_pdfCompression; }
    void setAppend(bool on) { m_append = on; }
    bool append() const { return m_append; }
    // Writes the image to saveFileName() by the codes above; success = lastError() 0.
    // A single-page save is encoded in memory and written through a temporary
    // file renamed over the target (platform::fs), so a failure leaves any old
    // file as it was. Never throws.
    //
    // Appending (append() on, TIFF or PDF): the page is added to a pending
    // multi-page file for that target, held in memory; the target on disk is
    // not touched. The pending file starts with the pages of the target as it
    // stands (the page written by the preceding non-appending save; a PDF we
    // did not write cannot be continued). finishAppendedFile(target) writes it
    // complete (temporary file, rename). A failed appending save, or a
    // non-appending save to the same target, discards it; so does
    // discardAppendedFile. Appending to a JPEG target fails (one image per file).
    void save();
    // save() of page `page` (from 1) of a TIFF file, without decoding it,
    // when the codes would write G4 data (TiffBitonal with Group4, or Pdf
    // with Group4 or Jpeg) and the page is a G4 page as a G4 coder writes
    // it: its coded data goes into the target as it stands. False, with
    // nothing changed, when the page cannot be taken so (load and save it
    // then); true when it was taken, with the outcome in lastError() and
    // the same target and append rules as save(). The control ends empty.
    bool saveUnchanged(const QString& source, int page);

    // The application's pending multi-page files (see PendingFiles.h).
    static bool hasAppendedFile(const QString& target);
    static int appendedPageCount(const QString& target);
    // Writes the pending file of target complete and forgets it. False (error
    // set) when there is none or the write failed; the pending file is then
    // discarded and the target stays as it was.
    static bool finishAppendedFile(const QString& target, QString* error = nullptr);
    static void discardAppendedFile(const QString& target);

    // ---- Split flag --------------------------------------------------------
    void setSplitFlag(bool on) { m_splitFlag = on; }
    bool splitFlag() const { return m_splitFlag; }

private:
    // The last error is kept by const operations too (rubberBandImage).
    void fail(ImageError code, const QString& text) const;
    // Runs an operation that throws ImagingError: a failure becomes the last
    // error as well, and is thrown on.
    template <typename Operation> decltype(auto) guarded(Operation&& operation) const
    {
        try {
            return operation();
        } catch (const ImagingError& e) {
            fail(e.code(), e.text());
            throw;
        }
    }
    void requireImage(const char* op) const;
    // op's worker on the processing area (the page when it is off).
    void replaceInArea(const char* op, const std::function<PixHandle(const PixHandle&)>& worker);
    void mergeIntoArea(PixHandle pix);
    SaveCodes saveCodes() const;
    void saveOrThrow();
    // The encoded page to saveFileName(): to the file, or to its pending
    // multi-page file when appending.
    void writeEncoded(bool pdf, QByteArray encoded);

    PixHandle m_pix;
    QString m_fileName;
    int m_pageNumber = 1;
    mutable ImageError m_lastError = ImageError::None;
    mutable QString m_lastErrorText;

    int m_fitCode = 2;
    double m_zoom = 1.0;
    int m_mouseTool = 0;
    bool m_mouseActions[3] = { false, false, false };

    bool m_bandOn = false;
    int m_bandX0 = 0, m_bandY0 = 0, m_bandX1 = 0, m_bandY1 = 0;

    bool m_areaOn = false;
    int m_areaLeft = 0, m_areaTop = 0, m_areaWidth = 0, m_areaHeight = 0;

    bool m_mergeOn = false;
    int m_mergeMethod = 0;
    bool m_mergeWhiteTransparent = false;
    int m_mergeOpacity = 0;
    bool m_mergeFlag = false;

    bool m_isBlank = false;

    QString m_saveFileName;
    int m_saveFileType = FileType::Tiff;
    int m_saveCompression = Compression::Lossless;
    int m_jpegLum = 10, m_jpegChrom = 10;
    bool m_jpegSet = false;
    int m_pdfCompression = PdfCompression::Flate;
    bool m_append = false;
    bool m_splitFlag = false;
};

} // namespace imaging
