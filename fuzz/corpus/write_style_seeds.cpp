// Writes the seeds of fuzz_style_archive: one archive, keyed and sequential,
// of every kind of style, an appearance, a shadow, blends, a stepped dash, a
// line symbol and a local image resource. Built by hand against a tests build
// and run from the source folder by fuzz/corpus/make_corpus.sh.
#include "QuiveraEngine/resources/ZNRImageResource.h"
#include "QuiveraEngine/styles/ZNRDash.h"
#include "QuiveraEngine/styles/ZNRGraphicFillStyle.h"
#include "QuiveraEngine/styles/ZNRGraphicLineStyle.h"
#include "QuiveraEngine/styles/ZNRGraphicLinearBlendStyle.h"
#include "QuiveraEngine/styles/ZNRGraphicNoStyle.h"
#include "QuiveraEngine/styles/ZNRGraphicRadialBlendStyle.h"
#include "QuiveraEngine/styles/ZNRGraphicStyle+Pasteboard.h"
#include "QuiveraEngine/styles/ZNRLineSymbol.h"
#include "QuiveraEngine/styles/ZNRSimpleShadow.h"
#include "QVKBasicApplication/KLTSimpleAngledLinearBlend.h"
#include "QVKBasicApplication/KLTSimpleCenteredRadialBlend.h"
#include "appkit/BitmapImageRep.h"
#include "appkit/GraphicsContext.h"
#include "foundation/archives/Archiver.h"
#include "foundation/archives/KeyedArchiver.h"
#include "foundation/values/Dictionary.h"

#include <filesystem>
#include <fstream>

namespace {

// Gives two files for each object, such as line-keyed and line-typedstream. The object is only
// borrowed, so a temporary passed by the caller has to last until the call returns, as it does in
// the calls below.
void write(const std::string& name, ns::Object* object) {
    const std::string folder = "fuzz/corpus/fuzz_style_archive";
    std::filesystem::create_directories(folder);
    // Both archives are made while the list is built, before the first file is opened, so an
    // exception from either archiver leaves neither file written.
    for (auto [suffix, data] : {std::pair{"keyed", ns::KeyedArchiver::archivedDataWithRootObject(object)},
                                std::pair{"typedstream", ns::Archiver::archivedDataWithRootObject(object)}})
        std::ofstream(folder + "/" + name + "-" + suffix, std::ios::binary) << data->view();
}

} // namespace

int main() {
    // The positions rise from 0 to 1, with the middle stop off centre at 0.6. Both blends below
    // are built from this one list.
    std::vector<KLTBlendStop> stops{{ns::Color::redColor(), 0}, {ns::Color::blueColor(), 0.6f}, {ns::Color::greenColor(), 1}};
    // The pen is 2 wide and its dash is derived from dash_3_3 by dashBySteppingPatternPhase, so
    // this archive carries a derived dash, while the "dash" seed holds one looked up by name.
    auto line = ZNRGraphicLineStyle::strokeStyleWithInkWidthDash(ns::Color::redColor().get(), 2,
                                                                 ZNRDash::dash_3_3()->dashBySteppingPatternPhase().get());
    auto fill = ZNRGraphicFillStyle::fillStyleWithColor(ns::Color::greenColor().get());
    auto linear = ZNRGraphicLinearBlendStyle::linearBlendStyleWithStyleBlend(
        nullptr, ns::make<KLTSimpleAngledLinearBlend>(30.0f, stops).get());
    auto radial = ZNRGraphicRadialBlendStyle::radialBlendStyleWithStyleBlend(
        nullptr, ns::make<KLTSimpleCenteredRadialBlend>(ns::Point{0.3f, 0.6f}, stops).get());
    write("line", line.get());
    write("fill", fill.get());
    write("linear", linear.get());
    write("radial", radial.get());
    write("nostyle", ZNRGraphicNoStyle::noStyle().get());
    write("shadow", ZNRSimpleShadow::shadow().get());
    // Reuses the four styles already written singly, so the readers meet each of them both as a
    // root object and inside an appearance.
    write("appearance", ZNRMakeAppearance({line, fill, linear, radial}, ZNRSimpleShadow::shadow().get()).get());
    write("dash", ZNRDash::dashWithName(ZNRDashName_6_3_1_3).get());
    // The symbol is passed without get(), unlike the results above, because symbolWithName's
    // result already converts to the plain pointer that write borrows.
    write("symbol", ZNRLineSymbol::symbolWithName(ZNRLineSymbolName_Arrow));

    // Nothing is drawn into the context, so the PNG is simply its initial content at 3 by 2
    // pixels.
    auto context = ns::GraphicsContext::contextWithPixelSize(3, 2);
    auto png = context->bitmapImageRep()->representationUsingType(ns::PNGFileType);
    // The picture comes from the bytes in png; "seed.png" is only the name handed over with them,
    // and no such file is written here.
    write("image", ZNRImageResource::imageResourceWithData("seed.png", png.get()).get());
    return 0;
}
