#pragma once
// A drawing destination over a cairo context: an image surface (pixels), a PDF
// file or PDF bytes (pages), or a surface a display backend hands in. It keeps
// the drawing state cairo lacks (separate fill and stroke colours, the
// compositing operation, the shadow, the focus ring style) on a stack that
// follows cairo's save and restore, and can keep a log of the high-level
// operations it was asked for, so tests check what was drawn without pixels.
//
// Coordinates are the platform's: unless the context is flipped, the origin
// is the bottom left corner and y grows upwards; one unit is one device pixel
// (image surfaces) or one PDF point.
#include "foundation/runtime/Object.h"
#include "foundation/values/Data.h"
#include "foundation/values/Geometry.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace ns {

class BitmapImageRep;
template <class T>
class ClassBuilder;

enum CompositingOperation : int {
    CompositeClear = 0,
    CompositeCopy = 1,
    CompositeSourceOver = 2,
    CompositeSourceIn = 3,
    CompositeSourceOut = 4,
    CompositeSourceAtop = 5,
    CompositeDestinationOver = 6,
    CompositeDestinationIn = 7,
    CompositeDestinationOut = 8,
    CompositeDestinationAtop = 9,
    CompositeXOR = 10,
    CompositePlusDarker = 11,
    CompositeHighlight = 12,
    CompositePlusLighter = 13,
    CompositeMultiply = 14,
    CompositeScreen = 15,
    CompositeOverlay = 16,
    CompositeDarken = 17,
    CompositeLighten = 18,
    CompositeColorDodge = 19,
    CompositeColorBurn = 20,
    CompositeSoftLight = 21,
    CompositeHardLight = 22,
    CompositeDifference = 23,
    CompositeExclusion = 24,
    CompositeHue = 25,
    CompositeSaturation = 26,
    CompositeColor = 27,
    CompositeLuminosity = 28,
};

enum ImageInterpolation : int {
    ImageInterpolationDefault = 0,
    ImageInterpolationNone = 1,
    ImageInterpolationLow = 2,
    ImageInterpolationHigh = 3,
    ImageInterpolationMedium = 4,
};

enum FocusRingPlacement : int { FocusRingOnly = 0, FocusRingBelow = 1, FocusRingAbove = 2 };

// Red, green, blue and alpha from 0 to 1, alpha not premultiplied.
struct NS_EXPORT RGBA {
    double red = 0, green = 0, blue = 0, alpha = 1;
    friend bool operator==(const RGBA&, const RGBA&) = default;
};

// One entry of the operation log: a name and its arguments in their text forms
// (rectangles as "{{x, y}, {w, h}}", colours by their description).
struct NS_EXPORT DrawingOperation {
    std::string name;
    std::vector<std::string> arguments;
    // "name(argument, argument)"
    NS_EXPORT std::string text() const;
};
// A number's text form in log arguments ("%g": 1, 0.5, 2.25).
NS_EXPORT std::string numberText(double value);

// A rectangle on the device, in pixels with y down: edges, not rounded.
struct NS_EXPORT DeviceBox {
    double left = 0, top = 0, right = 0, bottom = 0;
};

struct NS_EXPORT ShadowState {
    Size offset;
    float blurRadius = 0;
    RGBA color{0, 0, 0, 1.0 / 3.0};
};

class NS_EXPORT GraphicsContext : public Object {
    NS_OBJECT(GraphicsContext, Object)
    static void describeClass(ClassBuilder<GraphicsContext>& b);

    // Appends a path to the cairo context it is given (in user space).
    using PathBuilder = std::function<void(cairo_t*)>;
    // Sets its own source and paints on the cairo context it is given.
    using Painter = std::function<void(cairo_t*)>;

    // A transparent image of whole pixels; nil for sizes that are not positive
    // or larger than 32768 on a side.
    static Ref<GraphicsContext> contextWithPixelSize(int pixelsWide, int pixelsHigh, bool flipped = false);
    // Drawing into a bitmap: its pixels are the starting picture, and flushGraphics
    // (or the context's end) writes the drawing back into it.
    static Ref<GraphicsContext> contextWithBitmapImageRep(BitmapImageRep* rep, bool flipped = false);
    // PDF pages of `pageSize` points written to a file; nil (with the reason in
    // `error` when given) when the file cannot be made.
    static Ref<GraphicsContext> contextForPDFFile(const std::string& path, Size pageSize, std::string* error = nullptr);
    // PDF pages kept in memory; pdfData answers them once the context is finished.
    static Ref<GraphicsContext> contextForPDFData(Size pageSize);
    // A surface owned by someone else (a display backend's window), referenced;
    // `size` is in points, `scale` device pixels per point.
    static Ref<GraphicsContext> contextWithCairoSurface(cairo_surface_t* surface, Size size, bool flipped,
                                                        bool drawingToScreen, double scale = 1);

    ~GraphicsContext() override;

    static GraphicsContext* currentContext();
    static void setCurrentContext(GraphicsContext* context);
    // Save the current context's state together with which context is current;
    // restoring makes that context current again and restores its state.
    static void saveGraphicsState();
    static void restoreGraphicsState();

    // The instance forms (the platform's instance `saveGraphicsState`). A save
    // costs nothing until something is changed under it: only then is the
    // state copied (and cairo's saved, once the port is handed out to change),
    // so drawing that saves around each shape and changes little stays cheap.
    void saveState();
    // Raises NSInternalInconsistencyException without a matching saveState.
    void restoreState();
    std::size_t stateDepth() const { return depth_; }

    // The cairo context, for callers that may change its state: a save still
    // pending is made first, so the matching restore puts back what they change.
    cairo_t* graphicsPort();
    // The cairo context for callers that only read its state, or put back
    // whatever they change before returning (a stroke's own line settings).
    cairo_t* portKeepingState() const { return cr_; }
    bool isDrawingToScreen() const { return drawingToScreen_; }
    void setDrawingToScreen(bool flag) { drawingToScreen_ = flag; }
    bool isFlipped() const { return flipped_; }
    // The size in points of the image or current page.
    Size size() const { return size_; }
    // Back to the context's own coordinates (origin and direction of y), dropping
    // every transform applied since.
    void resetTransform();

    CompositingOperation compositingOperation() const { return state().operation; }
    void setCompositingOperation(CompositingOperation operation);
    ImageInterpolation imageInterpolation() const { return state().interpolation; }
    void setImageInterpolation(ImageInterpolation interpolation);
    // The cairo filter for images drawn under the current interpolation.
    int cairoFilter() const;
    bool shouldAntialias() const { return state().antialias; }
    void setShouldAntialias(bool flag);

    // Colours, as the colour objects set them (`description` goes into the log).
    void setFillColor(RGBA color, std::string description);
    void setStrokeColor(RGBA color, std::string description);
    // The log describes the colour by `describedBy`'s description, asked for
    // only when an operation is logged, so drawing without a log formats nothing.
    void setFillColor(RGBA color, const Object* describedBy);
    void setStrokeColor(RGBA color, const Object* describedBy);
    RGBA fillColor() const { return state().fill; }
    RGBA strokeColor() const { return state().stroke; }
    std::string fillColorDescription() const;
    std::string strokeColorDescription() const;
    // A cairo pattern used for fills (strokes) instead of the fill (stroke)
    // colour until the next setFillColor (setStrokeColor): pattern colours;
    // referenced.
    void setFillPattern(void* cairoPattern, std::string description);
    void setStrokePattern(void* cairoPattern, std::string description);

    void setShadow(std::optional<ShadowState> shadow);
    const std::optional<ShadowState>& shadow() const { return state().shadow; }
    // Until the state is restored, the next fills and strokes also draw a focus
    // ring around their shape (or, for FocusRingOnly, the ring alone).
    void setFocusRingStyle(FocusRingPlacement placement);
    std::optional<FocusRingPlacement> focusRingStyle() const { return state().focusRing; }

    // Drawing primitives shared by paths, images, blends and text. Each applies
    // the compositing operation, the shadow and the focus ring; the operation
    // for one call can be given instead of the context's.
    void fillShape(const PathBuilder& shape, bool evenOdd, std::optional<CompositingOperation> operation = {});
    void strokeShape(const PathBuilder& shape);
    void paint(const Painter& painter, std::optional<CompositingOperation> operation = {});
    void clipToShape(const PathBuilder& shape, bool evenOdd);
    // Whether a fill or stroke here is plain pixels in plain colours: an image
    // or screen without a log, shadow, focus ring or pattern, compositing
    // source-over with antialiasing. Only then may a kept picture of a shape
    // stand in for drawing it.
    bool drawsPlainShapes() const;

    // Ends the current PDF page; later drawing goes on a new one (of `nextPageSize`
    // when given). Does nothing for image contexts.
    void showPage(std::optional<Size> nextPageSize = {});
    // Writes pending drawing to the bitmap a context was made with.
    void flushGraphics();
    // Finishes the surface: a PDF file is complete and closed afterwards, and
    // later drawing is ignored.
    void finish();
    // The PDF bytes of a context made with contextForPDFData; finishes it.
    Ref<Data> pdfData();
    // The pages shown, and the current one if anything was drawn on it: a
    // trailing showPage adds no blank page. A document has at least one page.
    int pageCount() const { return pagesShown_ + (pageHasDrawing_ || pagesShown_ == 0 ? 1 : 0); }

    // The pixels of an image context, rows top to bottom, 4 samples with alpha;
    // nil for other contexts.
    Ref<BitmapImageRep> bitmapImageRep();
    // The pixels under a rectangle of the current coordinates (rounded out to
    // whole pixels); nil for contexts without pixels or a rectangle outside them.
    Ref<BitmapImageRep> bitmapImageRepInRect(Rect rect);
    // `rect` of the current coordinates on the device; nothing when they are
    // turned (the box would not be the rectangle's image) or there is no cairo
    // context.
    std::optional<DeviceBox> deviceBoxOfRect(Rect rect) const;
    // One pixel of an image context (row 0 at the top), straight alpha, 0-255.
    std::array<std::uint8_t, 4> pixelAt(int x, int y);

    // The operation log.
    void setLogsOperations(bool flag) { logging_ = flag; }
    bool logsOperations() const { return logging_; }
    void logOperation(std::string name, std::vector<std::string> arguments);
    const std::vector<DrawingOperation>& operationLog() const { return log_; }
    void clearOperationLog() { log_.clear(); }

private:
    struct State {
        RGBA fill;
        RGBA stroke;
        std::string fillName = "black";
        std::string strokeName = "black";
        Ref<Object> fillDescriber;
        Ref<Object> strokeDescriber;
        void* fillPattern = nullptr;
        void* strokePattern = nullptr;
        CompositingOperation operation = CompositeSourceOver;
        ImageInterpolation interpolation = ImageInterpolationDefault;
        bool antialias = true;
        std::optional<ShadowState> shadow;
        std::optional<FocusRingPlacement> focusRing;
        // Saves made over this state with nothing changed since: each restore
        // takes one back before any state is popped.
        std::size_t pendingSaves = 0;
        // Whether cairo's state was saved on entering this one (it is only
        // when the port was handed out to change).
        bool cairoSaved = false;
    };
    enum class Kind { Image, Bitmap, PDFFile, PDFData, External };

    GraphicsContext(Kind kind, cairo_surface_t* surface, Size size, bool flipped);
    const State& state() const { return states_.back(); }
    // The current state, to change: a pending save becomes a copy of it first.
    State& changedState();
    // The cairo context, to change: cairo's state is saved first when the
    // current state came from a save.
    cairo_t* changedPort();
    void resetBaseTransform();
    void applyOperation(std::optional<CompositingOperation> operation);
    void drawShadow(const Painter& maskPainter);
    void drawFocusRing(const PathBuilder& shape);
    void releasePatterns(State& s);
    static void releasePattern(void*& pattern);

    Kind kind_;
    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
    Size size_;
    bool flipped_ = false;
    double deviceScale_ = 1;
    bool drawingToScreen_ = false;
    bool finished_ = false;
    int pagesShown_ = 0;
    bool pageHasDrawing_ = false;
    std::vector<State> states_;
    std::size_t depth_ = 0;
    Ref<BitmapImageRep> bitmap_;
    std::vector<std::uint8_t> pdfBytes_;
    bool logging_ = false;
    std::vector<DrawingOperation> log_;
};

// The platform's rectangle functions on the current context. Fills use the
// fill colour; RectFill and the frames replace what is below (copy), as the
// platform's did.
NS_EXPORT void RectFill(Rect rect);
NS_EXPORT void RectFillUsingOperation(Rect rect, CompositingOperation operation);
NS_EXPORT void RectFillList(const std::vector<Rect>& rects);
NS_EXPORT void RectFillListUsingOperation(const std::vector<Rect>& rects, CompositingOperation operation);
// A frame drawn inside the rectangle, one unit (or `width`) thick.
NS_EXPORT void FrameRect(Rect rect);
NS_EXPORT void FrameRectWithWidth(Rect rect, float width);
NS_EXPORT void FrameRectWithWidthUsingOperation(Rect rect, float width, CompositingOperation operation);
// Fills with white, replacing what is below.
NS_EXPORT void EraseRect(Rect rect);
// Intersects the clip of the current context with the rectangle(s).
NS_EXPORT void RectClip(Rect rect);
NS_EXPORT void RectClipList(const std::vector<Rect>& rects);
NS_EXPORT void SetFocusRingStyle(FocusRingPlacement placement);

// The cairo operator a compositing operation maps to (see GraphicsContext.cpp
// for the few the platform had that cairo lacks).
NS_EXPORT int cairoOperatorFor(CompositingOperation operation);

} // namespace ns
