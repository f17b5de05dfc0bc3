/*
 * Draws shapes, clips, shadows and PDF pages through cairo onto pixels, a PDF or a surface
 * supplied by the caller. A context pairs one cairo port with a stack of its own states; a save is
 * merely counted until something changes, and only then are a state copy and, for port changes, a
 * cairo_save made. Fills and strokes read the top state, draw ring, shadow and shape in order, and
 * leave the port as they found it. The class side holds the current context and a stack of saved
 * ones, which the free rectangle functions at the end draw into. After finish, drawing calls do
 * nothing.
 */
#include "appkit/GraphicsContext.h"

#include "appkit/BitmapImageRep.h"
#include "appkit/ShadowBlur.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace ns {

NS_DEFINE_CLASS_NAMED(GraphicsContext, "NSGraphicsContext")

namespace {

// One slot for the whole process, built on first use. Holding a Ref rather than a bare pointer
// keeps the current context alive while it is set.
Ref<GraphicsContext>& currentSlot() {
    static Ref<GraphicsContext> current;
    return current;
}

// The contexts whose states the class-side save pushed, innermost last.
std::vector<Ref<GraphicsContext>>& savedContexts() {
    static std::vector<Ref<GraphicsContext>> saved;
    return saved;
}

constexpr int maximumSide = 32767; // cairo's largest image side

// The colour the platform drew keyboard focus rings in.
constexpr RGBA focusRingColor{0.498, 0.674, 0.909, 0.75};

// Cairo calls this repeatedly as it produces PDF output, so each chunk is appended after the last;
// the closure is the vector that collects them.
cairo_status_t appendToVector(void* closure, const unsigned char* data, unsigned int length) {
    auto* bytes = static_cast<std::vector<std::uint8_t>*>(closure);
    bytes->insert(bytes->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

void setSource(cairo_t* cr, const RGBA& c) { cairo_set_source_rgba(cr, c.red, c.green, c.blue, c.alpha); }

// The source, operator and fill rule a fill or stroke sets, put back as they
// were when it is done. A cairo_save would do the same, but it copies the
// whole graphics state, clip included, for every shape drawn.
class PaintSettings {
public:
    // cairo_get_source returns a pattern the port still owns, and setting another source would
    // drop it. The extra reference keeps it alive until the destructor puts it back.
    explicit PaintSettings(cairo_t* cr)
        : cr_(cr), source_(cairo_pattern_reference(cairo_get_source(cr))), operator_(cairo_get_operator(cr)),
          rule_(cairo_get_fill_rule(cr)) {}
    // A copy would release the same pattern reference a second time, so copying is ruled out.
    PaintSettings(const PaintSettings&) = delete;
    PaintSettings& operator=(const PaintSettings&) = delete;
    ~PaintSettings() {
        // The port takes its own reference here, which is why ours can be dropped straight after.
        // The port must outlive this object.
        cairo_set_source(cr_, source_);
        cairo_pattern_destroy(source_);
        cairo_set_operator(cr_, operator_);
        cairo_set_fill_rule(cr_, rule_);
    }

private:
    cairo_t* cr_;
    cairo_pattern_t* source_;
    cairo_operator_t operator_;
    cairo_fill_rule_t rule_;
};

// Turns one premultiplied ARGB32 word into straight red, green, blue, alpha bytes, in that order.
// Adding half the alpha before dividing rounds to nearest: for 0x80400000, alpha is 128 and red
// 64, giving (64 * 255 + 64) / 128 = 128.
std::array<std::uint8_t, 4> straightPixel(std::uint32_t word) {
    std::uint32_t alpha = word >> 24;
    auto straight = [&](int shift) {
        std::uint32_t c = (word >> shift) & 0xff;
        // Zero alpha has no colour to recover and would divide by zero, so it yields 0. The cap
        // covers a channel larger than its alpha, which would otherwise wrap when narrowed to a
        // byte.
        return static_cast<std::uint8_t>(alpha ? std::min<std::uint32_t>(255, (c * 255 + alpha / 2) / alpha) : 0);
    };
    return {straight(16), straight(8), straight(0), static_cast<std::uint8_t>(alpha)};
}

} // namespace

// Joins the arguments with commas inside brackets, so a name with arguments a and b reads name(a,
// b), and one without arguments reads name().
std::string DrawingOperation::text() const {
    std::string out = name + "(";
    for (std::size_t i = 0; i < arguments.size(); ++i) out += (i ? ", " : "") + arguments[i];
    return out + ")";
}

std::string numberText(double value) {
    char buffer[32];
    // %g keeps six significant digits and drops trailing zeros, so 1.0 becomes "1" and 0.5 stays
    // "0.5"; the longest such text fits well within the buffer.
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

// Maps an operation to the cairo operator, returned as an int that applyOperation casts back.
// There is no default case, so a value outside the list falls through to the raise below.
int cairoOperatorFor(CompositingOperation operation) {
    switch (operation) {
    case CompositeClear: return CAIRO_OPERATOR_CLEAR;
    case CompositeCopy: return CAIRO_OPERATOR_SOURCE;
    case CompositeSourceOver: return CAIRO_OPERATOR_OVER;
    // In cairo, this operator, source out, destination in and destination atop are unbounded: they
    // also clear what lies outside the drawn shape, as far as the clip reaches.
    case CompositeSourceIn: return CAIRO_OPERATOR_IN;
    case CompositeSourceOut: return CAIRO_OPERATOR_OUT;
    case CompositeSourceAtop: return CAIRO_OPERATOR_ATOP;
    case CompositeDestinationOver: return CAIRO_OPERATOR_DEST_OVER;
    case CompositeDestinationIn: return CAIRO_OPERATOR_DEST_IN;
    case CompositeDestinationOut: return CAIRO_OPERATOR_DEST_OUT;
    case CompositeDestinationAtop: return CAIRO_OPERATOR_DEST_ATOP;
    case CompositeXOR: return CAIRO_OPERATOR_XOR;
    // Cairo has no "plus darker" (1 - ((1 - D) + (1 - S)), clamped); multiply
    // is the nearest: both only darken and keep white neutral.
    case CompositePlusDarker: return CAIRO_OPERATOR_MULTIPLY;
    // The platform itself had long drawn "highlight" as source over.
    case CompositeHighlight: return CAIRO_OPERATOR_OVER;
    case CompositePlusLighter: return CAIRO_OPERATOR_ADD;
    case CompositeMultiply: return CAIRO_OPERATOR_MULTIPLY;
    case CompositeScreen: return CAIRO_OPERATOR_SCREEN;
    case CompositeOverlay: return CAIRO_OPERATOR_OVERLAY;
    case CompositeDarken: return CAIRO_OPERATOR_DARKEN;
    case CompositeLighten: return CAIRO_OPERATOR_LIGHTEN;
    case CompositeColorDodge: return CAIRO_OPERATOR_COLOR_DODGE;
    case CompositeColorBurn: return CAIRO_OPERATOR_COLOR_BURN;
    case CompositeSoftLight: return CAIRO_OPERATOR_SOFT_LIGHT;
    case CompositeHardLight: return CAIRO_OPERATOR_HARD_LIGHT;
    case CompositeDifference: return CAIRO_OPERATOR_DIFFERENCE;
    case CompositeExclusion: return CAIRO_OPERATOR_EXCLUSION;
    case CompositeHue: return CAIRO_OPERATOR_HSL_HUE;
    case CompositeSaturation: return CAIRO_OPERATOR_HSL_SATURATION;
    case CompositeColor: return CAIRO_OPERATOR_HSL_COLOR;
    case CompositeLuminosity: return CAIRO_OPERATOR_HSL_LUMINOSITY;
    }
    raise(NSInvalidArgumentException, "unknown compositing operation %d", static_cast<int>(operation));
}

// Takes over the caller's reference to the surface, which the destructor releases. A caller that
// wants to keep its own must add one first, as contextWithCairoSurface does.
GraphicsContext::GraphicsContext(Kind kind, cairo_surface_t* surface, Size size, bool flipped)
    : kind_(kind), surface_(surface), cr_(cairo_create(surface)), size_(size), flipped_(flipped),
      drawingToScreen_(kind == Kind::Image || kind == Kind::Bitmap) {
    // The stack holds at least this one state for the life of the context, so states_.back() is
    // valid everywhere; restoreState cannot pop it because depth_ is then 0.
    states_.emplace_back();
    resetBaseTransform();
}

GraphicsContext::~GraphicsContext() {
    // Drawing reaches the bitmap only when it is copied back, so a bitmap context dropped without
    // finish writes its pixels here. After finish the copy has already been made.
    if (kind_ == Kind::Bitmap && !finished_) flushGraphics();
    // Each state on the stack owns its own references to its patterns, so states left by
    // unbalanced saves must be released too.
    for (State& s : states_) releasePatterns(s);
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

// Exposes the methods to the runtime under their selector names. The two class methods for saving
// and restoring also remember which context was current; the instance methods of the same name go
// to saveState and restoreState and touch one context only.
void GraphicsContext::describeClass(ClassBuilder<GraphicsContext>& b) {
    b.classMethod("currentContext", +[] { return currentContext(); })
        .classMethod("setCurrentContext:", &GraphicsContext::setCurrentContext)
        .classMethod("saveGraphicsState", +[] { GraphicsContext::saveGraphicsState(); })
        .classMethod("restoreGraphicsState", +[] { GraphicsContext::restoreGraphicsState(); })
        .method("saveGraphicsState", &GraphicsContext::saveState)
        .method("restoreGraphicsState", &GraphicsContext::restoreState)
        .method("flushGraphics", &GraphicsContext::flushGraphics)
        NS_PROPERTIES((isDrawingToScreen), (isFlipped), (compositingOperation, setCompositingOperation),
                      (imageInterpolation, setImageInterpolation), (shouldAntialias, setShouldAntialias));
}

Ref<GraphicsContext> GraphicsContext::contextWithPixelSize(int pixelsWide, int pixelsHigh, bool flipped) {
    // A size cairo could not hold gives null rather than an exception, so callers have to check
    // the result. A side of 32767 is still accepted, 32768 is not.
    if (pixelsWide <= 0 || pixelsHigh <= 0 || pixelsWide > maximumSide || pixelsHigh > maximumSide) return nullptr;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixelsWide, pixelsHigh);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    Size size{static_cast<float>(pixelsWide), static_cast<float>(pixelsHigh)};
    return make<GraphicsContext>(Kind::Image, surface, size, flipped);
}

// Draws into an image of its own that starts with the bitmap's pixels; flushGraphics, finish or
// the destructor copies the result back. Until then the bitmap does not show the new drawing.
Ref<GraphicsContext> GraphicsContext::contextWithBitmapImageRep(BitmapImageRep* rep, bool flipped) {
    if (!rep) return nullptr;
    Ref<GraphicsContext> context = contextWithPixelSize(rep->pixelsWide(), rep->pixelsHigh(), flipped);
    if (!context) return nullptr;
    // Set after creation, because contextWithPixelSize makes a plain Image context. The kind and
    // bitmap_ together turn on the copying back and the pixel scaling in resetBaseTransform.
    context->kind_ = Kind::Bitmap;
    context->bitmap_ = Ref<BitmapImageRep>(rep);
    cairo_surface_t* pixels = rep->newCairoSurface();
    // A temporary port copies the pixels at device scale, leaving the context's own port, with its
    // flip and its settings, untouched.
    cairo_t* cr = cairo_create(context->surface_);
    cairo_set_source_surface(cr, pixels, 0, 0);
    // The source operator copies alpha as it is instead of blending it with what the image holds.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(pixels);
    // A bitmap's size in points may differ from its pixels: scale so that the
    // drawing covers the same part of the bitmap.
    Size points = rep->size();
    // Also guards the division by size_ in resetBaseTransform. A bitmap 200 pixels wide with a
    // size of 100 points gets a scale of 2.
    if (points.width > 0 && points.height > 0) {
        context->size_ = points;
        context->resetBaseTransform();
    }
    return context;
}

Ref<GraphicsContext> GraphicsContext::contextForPDFFile(const std::string& path, Size pageSize, std::string* error) {
    cairo_surface_t* surface = cairo_pdf_surface_create(path.c_str(), pageSize.width, pageSize.height);
    // Cairo returns a surface even on failure, with the reason in its status, and that surface
    // must still be destroyed. The reason is passed on only if the caller gave somewhere to put
    // it.
    if (cairo_status_t status = cairo_surface_status(surface); status != CAIRO_STATUS_SUCCESS) {
        if (error) *error = "cannot write a PDF file at " + path + ": " + cairo_status_to_string(status);
        cairo_surface_destroy(surface);
        return nullptr;
    }
    return make<GraphicsContext>(Kind::PDFFile, surface, pageSize, false);
}

Ref<GraphicsContext> GraphicsContext::contextForPDFData(Size pageSize) {
    // The context owns the byte vector the stream writes into, so it is made first.
    Ref<GraphicsContext> context = make<GraphicsContext>(
        Kind::PDFData, cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1), pageSize, false);
    cairo_destroy(context->cr_);
    cairo_surface_destroy(context->surface_);
    // Cairo keeps the address of pdfBytes_ and may write to it as late as the surface's
    // destruction. The destructor's body drops the surface before the members go, so the vector is
    // still there.
    context->surface_ =
        cairo_pdf_surface_create_for_stream(appendToVector, &context->pdfBytes_, pageSize.width, pageSize.height);
    context->cr_ = cairo_create(context->surface_);
    // The new port starts with an identity matrix; the transform the constructor set went with the
    // old one.
    context->resetBaseTransform();
    return context;
}

// Size is in the caller's units and scale says how many device units each covers: size 100 with
// scale 2 spans 200 pixels. A scale of zero or less is ignored, and a null surface gives null.
Ref<GraphicsContext> GraphicsContext::contextWithCairoSurface(cairo_surface_t* surface, Size size, bool flipped,
                                                              bool drawingToScreen, double scale) {
    if (!surface) return nullptr;
    cairo_surface_reference(surface);
    Ref<GraphicsContext> context = make<GraphicsContext>(Kind::External, surface, size, flipped);
    context->drawingToScreen_ = drawingToScreen;
    if (scale > 0 && scale != 1) {
        context->deviceScale_ = scale;
        context->resetBaseTransform();
    }
    return context;
}

// Sets the transform every drawing starts from. Cairo applies the latest call to a point first, so
// the flip comes before the scaling. Unflipped, with height 100 and device scale 2, y = 10 becomes
// -10, then 90, then 180 from the top.
void GraphicsContext::resetBaseTransform() {
    cairo_identity_matrix(cr_);
    if (kind_ == Kind::Bitmap && bitmap_) {
        cairo_scale(cr_, bitmap_->pixelsWide() / static_cast<double>(size_.width),
                    bitmap_->pixelsHigh() / static_cast<double>(size_.height));
    }
    if (deviceScale_ != 1) cairo_scale(cr_, deviceScale_, deviceScale_);
    if (!flipped_) {
        cairo_translate(cr_, 0, size_.height);
        cairo_scale(cr_, 1, -1);
    }
}

GraphicsContext* GraphicsContext::currentContext() { return currentSlot().get(); }

void GraphicsContext::setCurrentContext(GraphicsContext* context) { currentSlot() = Ref<GraphicsContext>(context); }

void GraphicsContext::saveGraphicsState() {
    GraphicsContext* current = currentContext();
    // A null current context is pushed as well, so that each class-side restore finds its own
    // entry and brings back "none" where there was none.
    savedContexts().push_back(Ref<GraphicsContext>(current));
    if (current) current->saveState();
}

void GraphicsContext::restoreGraphicsState() {
    auto& saved = savedContexts();
    if (saved.empty())
        raise(NSInternalInconsistencyException, "restoreGraphicsState without a matching saveGraphicsState");
    // The local Ref keeps the context alive once its entry is popped.
    Ref<GraphicsContext> context = saved.back();
    saved.pop_back();
    setCurrentContext(context.get());
    // This undoes the context's innermost save, whichever call made it, so instance saves made
    // since the class-side save must have been restored by now.
    if (context) context->restoreState();
}

// Only counts the save; changedState makes the copy if one is needed. depth_ stays equal to the
// pending saves of all states plus the states above the first.
void GraphicsContext::saveState() {
    ++states_.back().pendingSaves;
    ++depth_;
    if (logging_) logOperation("saveGraphicsState", {});
}

void GraphicsContext::restoreState() {
    if (depth_ == 0)
        raise(NSInternalInconsistencyException, "restoreGraphicsState without a matching saveGraphicsState");
    --depth_;
    State& top = states_.back();
    // Nothing changed since this save, so there is no copy to drop and no cairo state to restore.
    if (top.pendingSaves > 0) {
        --top.pendingSaves;
    } else {
        // Read before the pop, which ends the life of the state that top refers to.
        const bool cairoSaved = top.cairoSaved;
        releasePatterns(top);
        states_.pop_back();
        if (cairoSaved) cairo_restore(cr_);
    }
    if (logging_) logOperation("restoreGraphicsState", {});
}

// Gives the state to write to, first turning one pending save into a real copy. After two saves
// and a colour change, the lower state has one save pending and the new top none. Each setter must
// write through here, or its change would outlast the restore. The reference holds until the stack
// next grows or shrinks.
GraphicsContext::State& GraphicsContext::changedState() {
    if (states_.back().pendingSaves == 0) return states_.back();
    --states_.back().pendingSaves;
    State copy = states_.back();
    copy.pendingSaves = 0;
    // The copy has had no cairo_save of its own yet; keeping the flag would make the restore call
    // cairo_restore once too often.
    copy.cairoSaved = false;
    // Both states now point at the same patterns and each will release them, so each needs a
    // reference.
    for (void* pattern : {copy.fillPattern, copy.strokePattern})
        if (pattern) cairo_pattern_reference(static_cast<cairo_pattern_t*>(pattern));
    states_.push_back(std::move(copy));
    return states_.back();
}

// Gives the port for changes that should last until the restore: transform, clip, line settings.
// The cairo_save is made at most once per state, so states that differ only in colour or operation
// cost none.
cairo_t* GraphicsContext::changedPort() {
    State& current = changedState();
    // The first state is the context's own: nothing restores to before it.
    if (!current.cairoSaved && states_.size() > 1) {
        cairo_save(cr_);
        current.cairoSaved = true;
    }
    return cr_;
}

// Fetch the port again after a save: one kept from before would be changed without a cairo_save,
// and the restore would not undo it.
cairo_t* GraphicsContext::graphicsPort() { return changedPort(); }

void GraphicsContext::resetTransform() {
    changedPort();
    resetBaseTransform();
}

void GraphicsContext::releasePattern(void*& pattern) {
    if (pattern) cairo_pattern_destroy(static_cast<cairo_pattern_t*>(pattern));
    // Clearing the pointer makes a second release harmless.
    pattern = nullptr;
}

void GraphicsContext::releasePatterns(State& s) {
    releasePattern(s.fillPattern);
    releasePattern(s.strokePattern);
}

void GraphicsContext::setCompositingOperation(CompositingOperation operation) {
    cairoOperatorFor(operation); // raises for values outside the list
    // An unchanged value leaves the save pending and avoids copying the whole state; the setters
    // below do the same.
    if (state().operation != operation) changedState().operation = operation;
}

void GraphicsContext::setImageInterpolation(ImageInterpolation interpolation) {
    if (state().interpolation != interpolation) changedState().interpolation = interpolation;
}

void GraphicsContext::setShadow(std::optional<ShadowState> shadow) {
    // Skipped only when there is neither a new shadow nor an old one to remove; shadows are not
    // compared with each other.
    if (shadow || state().shadow) changedState().shadow = std::move(shadow);
}

void GraphicsContext::setFocusRingStyle(FocusRingPlacement placement) {
    if (state().focusRing != placement) changedState().focusRing = placement;
}

int GraphicsContext::cairoFilter() const {
    switch (state().interpolation) {
    case ImageInterpolationNone: return CAIRO_FILTER_NEAREST;
    case ImageInterpolationLow: return CAIRO_FILTER_FAST;
    case ImageInterpolationHigh: return CAIRO_FILTER_BEST;
    case ImageInterpolationDefault:
    case ImageInterpolationMedium: break;
    }
    // Default and medium share this filter, as does a value outside the list.
    return CAIRO_FILTER_GOOD;
}

void GraphicsContext::setShouldAntialias(bool flag) {
    if (state().antialias == flag) return;
    cairo_set_antialias(changedPort(), flag ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
    // changedPort has already made the pending save real, so this reaches the same state and adds
    // none.
    changedState().antialias = flag;
}

// Drops the pattern as well, since fillShape prefers a pattern to the colour.
void GraphicsContext::setFillColor(RGBA color, std::string description) {
    State& s = changedState();
    releasePattern(s.fillPattern);
    s.fill = color;
    s.fillName = std::move(description);
    // The describer takes precedence in fillColorDescription, so it must go for the new name to be
    // seen.
    s.fillDescriber = nullptr;
}

void GraphicsContext::setStrokeColor(RGBA color, std::string description) {
    State& s = changedState();
    releasePattern(s.strokePattern);
    s.stroke = color;
    s.strokeName = std::move(description);
    s.strokeDescriber = nullptr;
}

// Setting the colour already set (by the same colour object) changes nothing,
// so it leaves a save pending.
void GraphicsContext::setFillColor(RGBA color, const Object* describedBy) {
    const State& s = state();
    if (s.fill == color && s.fillDescriber.get() == describedBy && !s.fillPattern && describedBy) return;
    setFillColor(color, std::string());
    // The call above has left the changed state on top, so the describer goes to the right one.
    // The description itself is asked for only when fillColorDescription is called.
    states_.back().fillDescriber = const_cast<Object*>(describedBy);
}

void GraphicsContext::setStrokeColor(RGBA color, const Object* describedBy) {
    const State& s = state();
    if (s.stroke == color && s.strokeDescriber.get() == describedBy && !s.strokePattern && describedBy) return;
    setStrokeColor(color, std::string());
    states_.back().strokeDescriber = const_cast<Object*>(describedBy);
}

std::string GraphicsContext::fillColorDescription() const {
    return state().fillDescriber ? state().fillDescriber->description() : state().fillName;
}

std::string GraphicsContext::strokeColorDescription() const {
    return state().strokeDescriber ? state().strokeDescriber->description() : state().strokeName;
}

void GraphicsContext::setStrokePattern(void* cairoPattern, std::string description) {
    State& s = changedState();
    // Referenced before the old one is released, so that setting the pattern already in place does
    // not free it in between. The caller keeps its own reference.
    if (cairoPattern) cairo_pattern_reference(static_cast<cairo_pattern_t*>(cairoPattern));
    releasePattern(s.strokePattern);
    s.strokePattern = cairoPattern;
    s.strokeName = std::move(description);
    s.strokeDescriber = nullptr;
}

void GraphicsContext::setFillPattern(void* cairoPattern, std::string description) {
    State& s = changedState();
    if (cairoPattern) cairo_pattern_reference(static_cast<cairo_pattern_t*>(cairoPattern));
    releasePattern(s.fillPattern);
    s.fillPattern = cairoPattern;
    s.fillName = std::move(description);
    s.fillDescriber = nullptr;
}

// An operation passed for a single drawing wins over the one in the state.
void GraphicsContext::applyOperation(std::optional<CompositingOperation> operation) {
    cairo_set_operator(cr_, static_cast<cairo_operator_t>(cairoOperatorFor(operation.value_or(state().operation))));
}

// The shadow is the drawing's coverage, blurred, tinted and offset. The
// platform's offset is in the base coordinate space (positive y up) whatever
// the current transform, and device space here has y down, hence the minus.
//
// The mask covers only the drawing's device extents grown by the blur, and
// only the part whose shadow can land inside the clip: a page-sized mask
// costs a page-sized blur and, in PDF, a page-sized image in the file.
void GraphicsContext::drawShadow(const Painter& maskPainter) {
    const ShadowState& shadow = *state().shadow;
    if (shadow.color.alpha <= 0) return;
    // No mask is larger than the largest side, so neither a blur nor an
    // offset beyond it changes what is drawn; bounded, they stay integers.
    auto bounded = [](float value) {
        // An infinite or undefined value counts as 0.
        return std::isfinite(value) ? std::clamp(value, -float(maximumSide), float(maximumSide)) : 0.0f;
    };
    const float blurRadius = std::max(bounded(shadow.blurRadius), 0.0f);
    const Size offset{bounded(shadow.offset.width), bounded(shadow.offset.height)};
    // One pixel beyond the blur leaves room for partly covered edges; a radius of 2.5 gives 3 + 1
    // = 4.
    int pad = static_cast<int>(std::ceil(blurRadius)) + 1;

    // The clip's extents in device space, moved back by the offset: the
    // shadow of what lies just outside the clip can fall inside it.
    double x1, y1, x2, y2;
    cairo_clip_extents(cr_, &x1, &y1, &x2, &y2);
    // All four corners are converted, because under a rotation any of them can be the outermost.
    double xs[4] = {x1, x2, x1, x2}, ys[4] = {y1, y1, y2, y2};
    double left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
    for (int i = 0; i < 4; ++i) {
        cairo_user_to_device(cr_, &xs[i], &ys[i]);
        left = std::min(left, xs[i]);
        right = std::max(right, xs[i]);
        top = std::min(top, ys[i]);
        bottom = std::max(bottom, ys[i]);
    }
    // With a clip from 0 to 100 across, an offset of 10 to the right and a pad of 4, the mask
    // needs -14 to 94. Vertically the sign is the other way round, since a positive offset moves
    // the shadow up.
    left = std::floor(left - offset.width) - pad;
    right = std::ceil(right - offset.width) + pad;
    top = std::floor(top + offset.height) - pad;
    bottom = std::ceil(bottom + offset.height) + pad;

    // The drawing is recorded in device space first, to learn where its ink is.
    cairo_surface_t* recording = cairo_recording_surface_create(CAIRO_CONTENT_ALPHA, nullptr);
    cairo_t* r = cairo_create(recording);
    cairo_matrix_t ctm;
    cairo_get_matrix(cr_, &ctm);
    // With the port's own matrix the recording ends up in the port's device space and its ink can
    // be compared with the clip box.
    cairo_set_matrix(r, &ctm);
    cairo_set_antialias(r, cairo_get_antialias(cr_));
    maskPainter(r);
    cairo_destroy(r);
    double inkX, inkY, inkWidth, inkHeight;
    cairo_recording_surface_ink_extents(recording, &inkX, &inkY, &inkWidth, &inkHeight);
    if (inkWidth > 0 && inkHeight > 0) {
        // Takes the overlap of the clip box and the ink, the ink grown by the pad because the blur
        // spreads that far past it.
        left = std::max(left, std::floor(inkX) - pad);
        top = std::max(top, std::floor(inkY) - pad);
        right = std::min(right, std::ceil(inkX + inkWidth) + pad);
        bottom = std::min(bottom, std::ceil(inkY + inkHeight) + pad);
    } else {
        right = left;
    }
    // Capped while still a double, since a huge extent would not fit an int.
    int width = static_cast<int>(std::min<double>(right - left, maximumSide));
    int height = static_cast<int>(std::min<double>(bottom - top, maximumSide));
    // Past 64 million pixels the blur is thousands of pixels wide, which leaves
    // no shadow to see, and blurring the mask would take seconds: none is drawn.
    constexpr double largestMask = 1 << 26;
    if (width <= 0 || height <= 0 || double(width) * height > largestMask) {
        cairo_surface_destroy(recording);
        return;
    }

    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, width, height);
    // A mask cairo cannot make (too large for it, or no memory) would leave this
    // context in its error state and every later drawing undone: draw no shadow.
    if (cairo_surface_status(mask) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(mask);
        cairo_surface_destroy(recording);
        return;
    }
    cairo_t* m = cairo_create(mask);
    // Shifts the recording so that device point (left, top) falls on the mask's first pixel.
    cairo_set_source_surface(m, recording, -left, -top);
    cairo_paint(m);
    cairo_destroy(m);
    cairo_surface_destroy(recording);
    boxBlurAlpha(mask, blurRadius);

    cairo_save(cr_);
    // Without the transform, neither the mask nor its offset is turned or scaled with the drawing.
    // A mask whose top is 70, with an offset height of 5, lands at 65, higher on the page.
    cairo_identity_matrix(cr_);
    setSource(cr_, shadow.color);
    cairo_mask_surface(cr_, mask, left + offset.width, top - offset.height);
    cairo_restore(cr_);
    cairo_surface_destroy(mask);
}

void GraphicsContext::drawFocusRing(const PathBuilder& shape) {
    cairo_save(cr_);
    // A path left on the port would be stroked too, as cairo_save does not set the path aside.
    cairo_new_path(cr_);
    shape(cr_);
    cairo_set_operator(cr_, CAIRO_OPERATOR_OVER);
    setSource(cr_, focusRingColor);
    // The line is centred on the edge, so 2 of its 4 units fall outside the shape. A ring drawn
    // below has its inner half covered by an opaque fill; one drawn above keeps both halves.
    cairo_set_line_width(cr_, 4);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr_);
    cairo_restore(cr_);
    if (logging_) logOperation("focusRing", {});
}

// The shape builder may run up to three times, for ring, shadow and fill, and on different ports,
// so it must add the same path each time and draw only on the port it is given.
void GraphicsContext::fillShape(const PathBuilder& shape, bool evenOdd, std::optional<CompositingOperation> operation) {
    if (finished_) return;
    pageHasDrawing_ = true;
    std::optional<FocusRingPlacement> ring = state().focusRing;
    if (ring == FocusRingBelow) drawFocusRing(shape);
    // With no ring set the optional is empty and equals none of the placements, so the shape is
    // simply filled. A ring-only style leaves out the shape and its shadow.
    if (ring != FocusRingOnly) {
        auto fill = [&](cairo_t* c) {
            cairo_new_path(c);
            shape(c);
            cairo_set_fill_rule(c, evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
            cairo_fill(c);
        };
        // Drawn first so that the shape lies over its shadow, and before applyOperation, so the
        // shadow uses the port's own operator.
        if (state().shadow) drawShadow(fill);
        PaintSettings kept(cr_);
        if (state().fillPattern) cairo_set_source(cr_, static_cast<cairo_pattern_t*>(state().fillPattern));
        else setSource(cr_, state().fill);
        applyOperation(operation);
        fill(cr_);
    }
    if (ring == FocusRingAbove || ring == FocusRingOnly) drawFocusRing(shape);
}

// Works as fillShape does, but with the stroke colour or pattern and the state's operation; there
// is no way to pass another one.
void GraphicsContext::strokeShape(const PathBuilder& shape) {
    if (finished_) return;
    pageHasDrawing_ = true;
    std::optional<FocusRingPlacement> ring = state().focusRing;
    if (ring == FocusRingBelow) drawFocusRing(shape);
    if (ring != FocusRingOnly) {
        // The line settings are the caller's, set on the port by `shape`.
        auto stroke = [&](cairo_t* c) {
            cairo_new_path(c);
            shape(c);
            cairo_stroke(c);
        };
        if (state().shadow) {
            // The mask context has none of the port's line settings; copy them.
            double width = cairo_get_line_width(cr_);
            cairo_line_cap_t cap = cairo_get_line_cap(cr_);
            cairo_line_join_t join = cairo_get_line_join(cr_);
            double miter = cairo_get_miter_limit(cr_);
            int dashes = cairo_get_dash_count(cr_);
            std::vector<double> dash(static_cast<std::size_t>(dashes));
            double dashOffset = 0;
            if (dashes) cairo_get_dash(cr_, dash.data(), &dashOffset);
            // The copied settings go onto the mask port before the shape runs, so settings the
            // shape makes itself still win.
            drawShadow([&](cairo_t* c) {
                cairo_set_line_width(c, width);
                cairo_set_line_cap(c, cap);
                cairo_set_line_join(c, join);
                cairo_set_miter_limit(c, miter);
                cairo_set_dash(c, dash.data(), dashes, dashOffset);
                stroke(c);
            });
        }
        PaintSettings kept(cr_);
        if (state().strokePattern) cairo_set_source(cr_, static_cast<cairo_pattern_t*>(state().strokePattern));
        else setSource(cr_, state().stroke);
        applyOperation({});
        stroke(cr_);
    }
    if (ring == FocusRingAbove || ring == FocusRingOnly) drawFocusRing(shape);
}

// For drawing that is not a single path. The painter may change anything on the port, hence the
// full cairo_save, and with a shadow it runs twice, so it must be repeatable. The focus ring style
// is not applied here.
void GraphicsContext::paint(const Painter& painter, std::optional<CompositingOperation> operation) {
    if (finished_) return;
    pageHasDrawing_ = true;
    if (state().shadow) drawShadow(painter);
    cairo_save(cr_);
    applyOperation(operation);
    painter(cr_);
    cairo_restore(cr_);
}

// Tells whether a shape would come down to one plain colour laid source over with antialiasing,
// with no ring, shadow or log entry to add. An operation passed to fillShape directly is not
// considered.
bool GraphicsContext::drawsPlainShapes() const {
    const State& s = state();
    bool pixels = kind_ != Kind::PDFFile && kind_ != Kind::PDFData;
    return pixels && !finished_ && !logging_ && !s.shadow && !s.focusRing && !s.fillPattern && !s.strokePattern &&
           s.operation == CompositeSourceOver && s.antialias;
}

void GraphicsContext::clipToShape(const PathBuilder& shape, bool evenOdd) {
    // Clipping can only shrink the clip, and just a cairo_restore widens it again, so a pending
    // save has to become real first.
    changedPort();
    cairo_new_path(cr_);
    shape(cr_);
    cairo_set_fill_rule(cr_, evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    cairo_clip(cr_);
}

// Ends the current PDF page; other kinds of context and finished ones ignore it.
void GraphicsContext::showPage(std::optional<Size> nextPageSize) {
    if (finished_ || (kind_ != Kind::PDFFile && kind_ != Kind::PDFData)) return;
    cairo_show_page(changedPort());
    ++pagesShown_;
    pageHasDrawing_ = false;
    if (nextPageSize) {
        size_ = *nextPageSize;
        // Cairo takes a new page size only before anything is drawn on the page, so it comes
        // straight after the old page is shown.
        cairo_pdf_surface_set_size(surface_, size_.width, size_.height);
    }
    // The flip depends on the page height, so it is worked out again from the new size.
    resetBaseTransform();
    if (logging_) logOperation("showPage", {StringFromSize(size_)});
}

void GraphicsContext::flushGraphics() {
    cairo_surface_flush(surface_);
    if (kind_ == Kind::Bitmap && bitmap_) bitmap_->copyFromCairoSurface(surface_);
}

// May be called repeatedly. The flush has to come first: a bitmap's pixels must be copied out
// before cairo closes the surface.
void GraphicsContext::finish() {
    if (finished_) return;
    flushGraphics();
    cairo_surface_finish(surface_);
    finished_ = true;
}

Ref<Data> GraphicsContext::pdfData() {
    if (kind_ != Kind::PDFData) return nullptr;
    // The PDF is complete only once its surface is finished, so asking for the data ends the
    // document: later drawing is ignored and a second call returns the same bytes.
    finish();
    return Data::with(std::span<const std::uint8_t>(pdfBytes_.data(), pdfBytes_.size()));
}

Ref<BitmapImageRep> GraphicsContext::bitmapImageRep() {
    if (kind_ != Kind::Image && kind_ != Kind::Bitmap) return nullptr;
    int w = cairo_image_surface_get_width(surface_);
    int h = cairo_image_surface_get_height(surface_);
    // Eight bits for each of four samples make 32 bits a pixel, hence w * 4 bytes a row.
    auto rep = make<BitmapImageRep>(w, h, 8, 4, true, false, NSCalibratedRGBColorSpace, w * 4, 32);
    rep->copyFromCairoSurface(surface_);
    // The copy gets the context's size in points, which may differ from its pixel count.
    rep->setSize(size_);
    return rep;
}

// Copies the pixels under a rectangle given in the port's current coordinates, cut to the surface.
// Gives null when no pixel is left, after finish, or when the surface is not an image.
Ref<BitmapImageRep> GraphicsContext::bitmapImageRepInRect(Rect rect) {
    if (cairo_surface_get_type(surface_) != CAIRO_SURFACE_TYPE_IMAGE || finished_) return nullptr;
    double xs[4] = {MinX(rect), MaxX(rect), MinX(rect), MaxX(rect)};
    double ys[4] = {MinY(rect), MinY(rect), MaxY(rect), MaxY(rect)};
    double left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
    for (int i = 0; i < 4; ++i) {
        cairo_user_to_device(cr_, &xs[i], &ys[i]);
        left = std::min(left, xs[i]), right = std::max(right, xs[i]);
        top = std::min(top, ys[i]), bottom = std::max(bottom, ys[i]);
    }
    int w = cairo_image_surface_get_width(surface_), h = cairo_image_surface_get_height(surface_);
    // The small slack absorbs rounding in the transform: a right edge at 10.0000001 ends at pixel
    // 10 instead of taking in an eleventh column, and a left edge at 2.9999999 starts at 3.
    int x0 = std::max(0, static_cast<int>(std::floor(left + 1e-6))), y0 = std::max(0, static_cast<int>(std::floor(top + 1e-6)));
    int x1 = std::min(w, static_cast<int>(std::ceil(right - 1e-6))), y1 = std::min(h, static_cast<int>(std::ceil(bottom - 1e-6)));
    if (x1 <= x0 || y1 <= y0) return nullptr;
    auto rep = make<BitmapImageRep>(x1 - x0, y1 - y0, 8, 4, true, false, NSCalibratedRGBColorSpace, (x1 - x0) * 4, 32);
    // This surface only refers to the context's pixels, so they are painted into a separate image
    // before the bitmap reads them.
    cairo_surface_t* part = cairo_surface_create_for_rectangle(surface_, x0, y0, x1 - x0, y1 - y0);
    cairo_surface_t* copy = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, x1 - x0, y1 - y0);
    cairo_t* c = cairo_create(copy);
    cairo_set_source_surface(c, part, 0, 0);
    cairo_set_operator(c, CAIRO_OPERATOR_SOURCE);
    cairo_paint(c);
    cairo_destroy(c);
    rep->copyFromCairoSurface(copy);
    cairo_surface_destroy(copy);
    cairo_surface_destroy(part);
    return rep;
}

std::optional<DeviceBox> GraphicsContext::deviceBoxOfRect(Rect rect) const {
    if (!cr_) return std::nullopt;
    cairo_matrix_t m;
    cairo_get_matrix(cr_, &m);
    // With a rotation or skew the rectangle is no longer upright in device space, so no box can
    // stand for it.
    if (m.xy != 0 || m.yx != 0) return std::nullopt;
    double x0 = MinX(rect), y0 = MinY(rect), x1 = MaxX(rect), y1 = MaxY(rect);
    cairo_user_to_device(cr_, &x0, &y0);
    cairo_user_to_device(cr_, &x1, &y1);
    // The flip swaps top and bottom: with height 100 and no scaling, y from 10 to 30 maps to 90
    // and 70, sorted here into 70 to 90.
    return DeviceBox{std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
}

// Coordinates are device pixels counted from the top left, whatever the flip or transform. Both
// accepted kinds have ARGB32 images, which is what the 32-bit read relies on.
std::array<std::uint8_t, 4> GraphicsContext::pixelAt(int x, int y) {
    if (kind_ != Kind::Image && kind_ != Kind::Bitmap)
        raise(NSInvalidArgumentException, "pixelAt: the context has no pixels");
    int w = cairo_image_surface_get_width(surface_);
    int h = cairo_image_surface_get_height(surface_);
    if (x < 0 || y < 0 || x >= w || y >= h)
        raise(NSRangeException, "pixelAt: (%d, %d) outside %d x %d", x, y, w, h);
    // Cairo may still hold back drawing; its pixels must be flushed before they are read directly.
    cairo_surface_flush(surface_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    // Rows are found by the stride, which may be larger than the width times four.
    auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::size_t>(y) *
                                                                  cairo_image_surface_get_stride(surface_));
    return straightPixel(row[x]);
}

void GraphicsContext::logOperation(std::string name, std::vector<std::string> arguments) {
    if (logging_) log_.push_back({std::move(name), std::move(arguments)});
}

// The rectangle functions.

namespace {

// Raises when there is no current context, so the functions below use the result without checking
// it.
GraphicsContext* contextRequireContext(const char* function) {
    GraphicsContext* context = GraphicsContext::currentContext();
    if (!context) raise(NSInternalInconsistencyException, "%s: no current graphics context", function);
    return context;
}

// The log carries the operation's number, not a name.
std::string operationName(CompositingOperation operation) { return std::to_string(static_cast<int>(operation)); }

// Puts the rectangles into one path. Filled with the winding rule, overlapping ones of positive
// size are painted once, so a translucent colour does not build up where they meet.
GraphicsContext::PathBuilder rectangles(std::vector<Rect> rects) {
    return [rects = std::move(rects)](cairo_t* cr) {
        for (const Rect& r : rects) cairo_rectangle(cr, r.origin.x, r.origin.y, r.size.width, r.size.height);
    };
}

} // namespace

// Uses copy whatever operation the state holds: a translucent colour replaces what is there
// instead of blending with it.
void RectFill(Rect rect) { RectFillUsingOperation(rect, CompositeCopy); }

void RectFillUsingOperation(Rect rect, CompositingOperation operation) {
    RectFillListUsingOperation({rect}, operation);
}

void RectFillList(const std::vector<Rect>& rects) { RectFillListUsingOperation(rects, CompositeCopy); }

void RectFillListUsingOperation(const std::vector<Rect>& rects, CompositingOperation operation) {
    GraphicsContext* context = contextRequireContext("RectFill");
    if (context->logsOperations())
        for (const Rect& r : rects)
            context->logOperation("fillRect", {StringFromRect(r), context->fillColorDescription(), operationName(operation)});
    context->fillShape(rectangles(rects), false, operation);
}

void FrameRect(Rect rect) { FrameRectWithWidth(rect, 1); }

void FrameRectWithWidth(Rect rect, float width) { FrameRectWithWidthUsingOperation(rect, width, CompositeCopy); }

void FrameRectWithWidthUsingOperation(Rect rect, float width, CompositingOperation operation) {
    GraphicsContext* context = contextRequireContext("FrameRect");
    // An empty rectangle or frame width is neither logged nor drawn, though a current context is
    // still required.
    if (rect.size.width <= 0 || rect.size.height <= 0 || width <= 0) return;
    if (context->logsOperations())
        context->logOperation("frameRect", {StringFromRect(rect), numberText(width),
                                            context->fillColorDescription(), operationName(operation)});
    // The frame is the rectangle less its inset: drawn inside, never on both sides of the edge.
    Rect inner = InsetRect(rect, width, width);
    context->fillShape(
        [rect, inner](cairo_t* cr) {
            // Under the even-odd rule the inner rectangle cuts a hole in the outer one. A 10 by 10
            // rectangle with width 1 leaves an 8 by 8 hole; with width 5 nothing is left inside,
            // so no inner path is added and the whole rectangle is filled.
            cairo_rectangle(cr, rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
            if (inner.size.width > 0 && inner.size.height > 0)
                cairo_rectangle(cr, inner.origin.x, inner.origin.y, inner.size.width, inner.size.height);
        },
        true, operation);
}

void EraseRect(Rect rect) {
    GraphicsContext* context = contextRequireContext("EraseRect");
    // The save confines the white fill colour to this call, and its entry on the saved stack keeps
    // the context alive meanwhile.
    GraphicsContext::saveGraphicsState();
    context->setFillColor({1, 1, 1, 1}, "white");
    RectFill(rect);
    GraphicsContext::restoreGraphicsState();
}

void RectClip(Rect rect) { RectClipList({rect}); }

void RectClipList(const std::vector<Rect>& rects) {
    GraphicsContext* context = contextRequireContext("RectClip");
    if (context->logsOperations())
        for (const Rect& r : rects) context->logOperation("clipRect", {StringFromRect(r)});
    // An empty list gives an empty path, and clipping to that lets nothing be drawn until the
    // state is restored.
    context->clipToShape(rectangles(rects), false);
}

void SetFocusRingStyle(FocusRingPlacement placement) { contextRequireContext("SetFocusRingStyle")->setFocusRingStyle(placement); }

} // namespace ns
