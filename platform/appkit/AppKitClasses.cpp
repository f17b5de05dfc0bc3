// Registers the appkit's classes when the library loads, in a fixed order.
#include "appkit/AffineTransform.h"
#include "appkit/Application.h"
#include "appkit/DocumentController.h"
#include "appkit/DragSession.h"
#include "appkit/Nib.h"
#include "appkit/Panel.h"
#include "appkit/Pasteboard.h"
#include "appkit/Screen.h"
#include "appkit/AttributedString.h"
#include "appkit/BezierPath.h"
#include "appkit/BitmapImageRep.h"
#include "appkit/Color.h"
#include "appkit/Color+Pasteboard.h"
#include "appkit/ColorPanel.h"
#include "appkit/ColorPanelViews.h"
#include "appkit/ColorWell.h"
#include "appkit/Cursor.h"
#include "appkit/Font.h"
#include "appkit/FontManager.h"
#include "appkit/FontPanel.h"
#include "appkit/GraphicsContext.h"
#include "appkit/Gradient.h"
#include "appkit/Shadow.h"
#include "appkit/Image.h"
#include "appkit/ButtonCell.h"
#include "appkit/Box.h"
#include "appkit/Button.h"
#include "appkit/Control.h"
#include "appkit/Matrix.h"
#include "appkit/Browser.h"
#include "appkit/BrowserCell.h"
#include "appkit/PopUpButton.h"
#include "appkit/Slider.h"
#include "appkit/SplitView.h"
#include "appkit/TextField.h"
#include "appkit/ImageCell.h"
#include "appkit/ImageView.h"
#include "appkit/PopUpButtonCell.h"
#include "appkit/ScrollView.h"
#include "appkit/TableColumn.h"
#include "appkit/TableHeaderCell.h"
#include "appkit/TableHeaderView.h"
#include "appkit/TableView.h"
#include "appkit/OutlineView.h"
#include "appkit/TabView.h"
#include "appkit/Toolbar.h"
#include "appkit/ToolbarPaletteView.h"
#include "appkit/ToolbarView.h"
#include "appkit/SliderCell.h"
#include "appkit/TextFieldCell.h"
#include "appkit/Menu.h"
#include "appkit/ListView.h"
#include "appkit/LayoutManager.h"
#include "appkit/MutableAttributedString.h"
#include "appkit/MutableParagraphStyle.h"
#include "appkit/TextContainer.h"
#include "appkit/TextStorage.h"
#include "appkit/TextView.h"
#include "appkit/PageLayout.h"
#include "appkit/Alert.h"
#include "appkit/ButtonPanel.h"
#include "appkit/SavePanel.h"
#include "appkit/OpenPanel.h"
#include "appkit/Formatter+AttributedString.h"
#include "appkit/PrintInfo.h"
#include "appkit/PrintOperation.h"
#include "appkit/SpellChecker.h"
#include "appkit/Workspace.h"
#include "foundation/runtime/ClassBuilder.h"

NS_REGISTER_CLASSES(nsappkit) {
    using ns::registerClass;
    registerClass<ns::AffineTransform>();
    registerClass<ns::BezierPath>();
    registerClass<ns::BitmapImageRep>();
    registerClass<ns::Color>();
    registerClass<ns::Gradient>();
    registerClass<ns::Shadow>();
    registerClass<ns::GraphicsContext>();
    registerClass<ns::Image>();
    registerClass<ns::CachedImageRep>();
    registerClass<ns::Cursor>();
    registerClass<ns::Workspace>();
    registerClass<ns::PrintInfo>();
    registerClass<ns::PrintOperation>();
    registerClass<ns::PageLayout>();
    registerClass<ns::SpellChecker>();
    registerClass<ns::Font>();
    registerClass<ns::FontManager>();
    registerClass<ns::TextTab>();
    registerClass<ns::ParagraphStyle>();
    registerClass<ns::MutableParagraphStyle>();
    registerClass<ns::AttributedString>();
    registerClass<ns::MutableAttributedString>();
    registerClass<ns::Event>();
    registerClass<ns::Responder>();
    registerClass<ns::View>();
    registerClass<ns::Window>();
    registerClass<ns::Panel>();
    registerClass<ns::ColorPanel>();
    registerClass<ns::ColorSampleView>();
    registerClass<ns::ColorSwatchesView>();
    registerClass<ns::FontPanel>();
    registerClass<ns::ButtonPanel>();
    registerClass<ns::ListView>();
    registerClass<ns::Alert>();
    registerClass<ns::SavePanel>();
    registerClass<ns::OpenPanel>();
    registerClass<ns::Screen>();
    registerClass<ns::Application>();
    registerClass<ns::WindowController>();
    registerClass<ns::Document>();
    registerClass<ns::DocumentController>();
    ns::RegisterBundleNibLoading();
    // Menus, cells and controls.
    registerClass<ns::MenuItem>();
    registerClass<ns::Menu>();
    registerClass<ns::Cell>();
    registerClass<ns::ActionCell>();
    registerClass<ns::ButtonCell>();
    registerClass<ns::SliderCell>();
    registerClass<ns::TextFieldCell>();
    registerClass<ns::ImageCell>();
    registerClass<ns::PopUpButtonCell>();
    registerClass<ns::Control>();
    registerClass<ns::Button>();
    registerClass<ns::Slider>();
    registerClass<ns::TextField>();
    registerClass<ns::PopUpButton>();
    registerClass<ns::Matrix>();
    registerClass<ns::BrowserCell>();
    registerClass<ns::Browser>();
    registerClass<ns::Box>();
    registerClass<ns::ImageView>();
    registerClass<ns::ColorWell>();
    registerClass<ns::TabViewItem>();
    registerClass<ns::TabView>();
    registerClass<ns::SplitView>();
    registerClass<ns::TextStorage>();
    registerClass<ns::TextContainer>();
    registerClass<ns::LayoutManager>();
    registerClass<ns::Text>();
    registerClass<ns::TextView>();
    // Scrolling.
    registerClass<ns::ClipView>();
    registerClass<ns::Scroller>();
    registerClass<ns::TableHeaderCell>();
    registerClass<ns::TableColumn>();
    registerClass<ns::TableHeaderView>();
    registerClass<ns::TableView>();
    registerClass<ns::OutlineView>();
    registerClass<ns::RulerView>();
    registerClass<ns::ScrollView>();
    registerClass<ns::ToolbarItem>();
    registerClass<ns::Toolbar>();
    registerClass<ns::ToolbarView>();
    registerClass<ns::ToolbarPaletteView>();
    // Pasteboards and drag and drop.
    registerClass<ns::Pasteboard>();
    ns::RegisterColorPasteboardAdditions();
    ns::RegisterFormatterAttributedStrings();
    registerClass<ns::DraggingInfo>();
    registerClass<ns::DragSession>();
    ns::RegisterDraggingAdditions();
    ns::RegisterTextViewDragging();
}
