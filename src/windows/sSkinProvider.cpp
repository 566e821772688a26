// The skin provider's life: construction and attachment to its form, preparation for a skin,
// the frame geometry, its stored settings and the providers the skin manager's hook makes.
#include "windows/sSkinProvider.h"

#include <algorithm>

#include "framework/application.h"
#include "framework/exceptions.h"
#include "framework/stored_properties.h"
#include "paint/section_lookup.h"
#include "platform/wm/metrics.h"
#include "skin/sMessages.h"
#include "skin/sSkinManagerComponent.h"
#include "windows/acScreenSnap.h"
#include "windows/sSystemMenu.h"
#include "platform/wm/menus.h"

namespace velmora {

namespace {

constexpr const char* kFormSection = "FORM";
constexpr const char* kFormsOnly = "TsSkinProvider component may be used with forms only!";
constexpr const char* kOneInstance = "Only one instance of the TsSkinProvider component is allowed!";

// Name-to-value tables that let the stored Enum properties below (GripMode, ResizeMode and the
// sub-menu's Position) be read and written by name.
constexpr fw::TEnumValue kGripModes[] = {{"gmNone", gmNone}, {"gmRightBottom", gmRightBottom}};
constexpr fw::TEnumType kGripModeType{"TacGripMode", kGripModes};
constexpr fw::TEnumValue kResizeModes[] = {{"rmStandard", rmStandard}, {"rmBorder", rmBorder}};
constexpr fw::TEnumType kResizeModeType{"TacResizeMode", kResizeModes};
constexpr fw::TEnumValue kSubMenuPositions[] = {{"ipTop", ipTop}, {"ipBottom", ipBottom}, {"ipBeforeClose", ipBeforeClose}};
constexpr fw::TEnumType kSubMenuPositionType{"TacSysSubMenuPosition", kSubMenuPositions};

// Converts byte by byte, casting through unsigned char so that bytes above 127 stay a valid
// argument to std::toupper.
std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

bool Designing(const fw::TComponent* c) { return c->ComponentState().Contains(fw::csDesigning); }
bool BeingDestroyed(const fw::TComponent* c) { return c->ComponentState().Contains(fw::csDestroying); }

// Set while CreateRT constructs: such a provider waits for its first hit test, paint or show.
bool gCreatingRT = false;

}  // namespace

// ---- stored parts ---------------------------------------------------------------------------

const fw::TMetaClass& TsTitleButton::StaticClass() {
  // The static local is built once, on the first call, and the same meta class is returned after
  // that. Glyph is stored as a nested object reached through the lambda, not through a setter, and
  // no factory is given, unlike TsSkinProvider's FactoryFor.
  static const fw::TMetaClass meta("TsTitleButton", &fw::TCollectionItem::StaticClass(), nullptr,
                                   fw::Stored<TsTitleButton>([](auto& b) {
                                     b.String("Name", &TsTitleButton::SetName);
                                     b.String("Hint", &TsTitleButton::SetHint);
                                     b.Boolean("Enabled", &TsTitleButton::SetEnabled);
                                     b.Boolean("Visible", &TsTitleButton::SetVisible);
                                     b.Boolean("UseSkinData", &TsTitleButton::SetUseSkinData);
                                     b.Object("Glyph", [](TsTitleButton& t) { return &t.Glyph; });
                                   }));
  return meta;
}

TsTitleButton::TsTitleButton(fw::TCollection* collection) : fw::TCollectionItem(collection) {}

const fw::TMetaClass& TacAddedTitle::StaticClass() {
  static const fw::TMetaClass meta("TacAddedTitle", &fw::TPersistent::StaticClass(), nullptr,
                                   fw::Stored<TacAddedTitle>([](auto& b) {
                                     b.String("Text", &TacAddedTitle::SetText);
                                     b.Boolean("ShowMainCaption", &TacAddedTitle::SetShowMainCaption);
                                     b.Object("Font", &TacAddedTitle::Font);
                                   }));
  return meta;
}

TacAddedTitle::TacAddedTitle() { font_.SetColor(fw::clNone); }

const fw::TMetaClass& TsTitleIcon::StaticClass() {
  static const fw::TMetaClass meta("TsTitleIcon", &fw::TPersistent::StaticClass(), nullptr,
                                   fw::Stored<TsTitleIcon>([](auto& b) {
                                     b.Integer("Width", &TsTitleIcon::SetWidth);
                                     b.Integer("Height", &TsTitleIcon::SetHeight);
                                     b.Boolean("Visible", &TsTitleIcon::SetVisible);
                                     b.Object("Glyph", [](TsTitleIcon& t) { return &t.Glyph; });
                                   }));
  return meta;
}

const fw::TMetaClass& TacSysSubMenu::StaticClass() {
  static const fw::TMetaClass meta("TacSysSubMenu", &fw::TPersistent::StaticClass(), nullptr,
                                   fw::Stored<TacSysSubMenu>([](auto& b) {
                                     b.String("Caption", &TacSysSubMenu::SetCaption);
                                     b.Enum("Position", &TacSysSubMenu::SetPosition, kSubMenuPositionType);
                                   }));
  return meta;
}

const fw::TMetaClass& TsSkinProvider::StaticClass() {
  static const fw::TMetaClass meta(
      "TsSkinProvider", &fw::TComponent::StaticClass(), fw::FactoryFor<TsSkinProvider>(),
      fw::Stored<TsSkinProvider>([](auto& b) {
        // Sub-objects are stored whole and TitleButtons as a collection. Scalar options go through
        // their setters, so side effects such as SetTitleSkin's upper-casing also run when the
        // options are loaded.
        b.Object("SkinData", &TsSkinProvider::SkinData);
        b.Object("AddedTitle", &TsSkinProvider::AddedTitle);
        b.Object("TitleIcon", &TsSkinProvider::TitleIcon);
        b.Object("SysSubMenu", &TsSkinProvider::SysSubMenu);
        b.Collection("TitleButtons", &TsSkinProvider::TitleButtons);
        b.Boolean("AllowAnimation", &TsSkinProvider::SetAllowAnimation);
        b.Boolean("AllowExtBorders", &TsSkinProvider::SetAllowExtBorders);
        b.Boolean("AllowBlendOnMoving", &TsSkinProvider::SetAllowBlendOnMoving);
        b.Enum("CaptionAlignment", &TsSkinProvider::SetCaptionAlignment, fw::AlignmentType());
        b.Boolean("DrawNonClientArea", &TsSkinProvider::SetDrawNonClientArea);
        b.Boolean("DrawClientArea", &TsSkinProvider::SetDrawClientArea);
        b.Enum("GripMode", &TsSkinProvider::SetGripMode, kGripModeType);
        b.Boolean("MakeSkinMenu", &TsSkinProvider::SetMakeSkinMenu);
        b.String("MenuLineSkin", &TsSkinProvider::SetMenuLineSkin);
        b.Enum("ResizeMode", &TsSkinProvider::SetResizeMode, kResizeModeType);
        b.Boolean("ScreenSnap", &TsSkinProvider::SetScreenSnap);
        b.Integer("SnapBuffer", &TsSkinProvider::SetSnapBuffer);
        b.Boolean("ShowAppIcon", &TsSkinProvider::SetShowAppIcon);
        b.String("TitleSkin", &TsSkinProvider::SetTitleSkin);
        b.Boolean("UseGlobalColor", &TsSkinProvider::SetUseGlobalColor);
        b.Event("OnExtHitTest", &TsSkinProvider::SetOnExtHitTest);
        b.Event("OnAfterAnimation", &TsSkinProvider::SetOnAfterAnimation);
      }));
  return meta;
}

// What the skin manager's hook owns for a form it skinned: the provider is the form's component
// (freed with it), this record frees it with the window or the hook, whichever goes first.
class TacHookedProvider : public TacHookProvider {
 public:
  TacHookedProvider(fw::TCustomForm* form) : form_(form) {}
  // The provider's back link is cleared first, so its destructor does not call Forget on a record
  // that is being torn down. While the form lives, the provider is freed here. While the form is
  // dying, its components are freed with it, so the provider is only unhooked and the form gets
  // its old window procedure back.
  ~TacHookedProvider() override {
    if (!provider_) return;
    provider_->HookLink = nullptr;
    if (!BeingDestroyed(form_)) fw::FreeComponent(provider_);
    else provider_->Unhook();
  }
  // A provider comes out empty when the form already carries one that is neither waiting for
  // run-time init nor linked to a hook record. Such a provider is freed at once and nothing is
  // kept, so the destructor does nothing.
  void Initialize() override {
    provider_ = TsSkinProvider::CreateRT(form_);
    if (provider_->RTEmpty) {
      fw::FreeComponent(provider_);
      provider_ = nullptr;
      return;
    }
    provider_->HookLink = this;
    // Providers made by the hook keep the form's own colour and menus: the global colour and the
    // skin menu are switched off.
    provider_->UseGlobalColor = false;
    provider_->MakeSkinMenu = false;
    // Forces the skinned frame to appear now. RedrawWindow invalidates the frame and the children,
    // and WM_NCPAINT with wParam 1 (the whole frame) reaches NewWndProc synchronously.
    if (form_->HandleAllocated()) {
      plat::RedrawWindow(form_->Handle(), nullptr, nullptr,
                         plat::RDW_FRAME | plat::RDW_INVALIDATE | plat::RDW_ERASE | plat::RDW_ALLCHILDREN);
      plat::SendMessage(form_->Handle(), plat::WM_NCPAINT, 1, 0);
    }
  }
  // Called from the provider's destructor, so that this record later neither frees nor unhooks a
  // provider that is already gone.
  void Forget() { provider_ = nullptr; }

 private:
  fw::TCustomForm* form_;
  // Null when the provider came out empty or was forgotten.
  TsSkinProvider* provider_ = nullptr;
};

// ---- construction and attachment ------------------------------------------------------------

TsSkinProvider* ProviderOf(fw::TCustomForm* form) {
  // Asks the form's window procedure. A hooked provider answers scGetProvider with its own
  // address, both in SkinCommand and in NotSkinnedMessage. Without a handle no message can be
  // sent, so the result is null.
  if (!form || !form->HandleAllocated()) return nullptr;
  return reinterpret_cast<TsSkinProvider*>(
      plat::SendMessage(form->Handle(), SkinCommandMessage, SkinParam(scGetProvider), 0));
}

TsSkinProvider::TsSkinProvider(fw::TComponent* owner) : fw::TComponent(owner) {
  skinData_.COC = COC_TsSkinProvider;
  skinData_.SetSkinSection(kFormSection);
  // dynamic_cast gives null for an owner that is not a form, and construction is then aborted with
  // an exception.
  Form = dynamic_cast<fw::TCustomForm*>(owner);
  if (!Form) throw fw::EAbort(kFormsOnly);
  // Another provider on the form: a run-time one gives way, a placed one makes this one empty.
  for (int i = 0; i < Form->ComponentCount(); ++i) {
    auto* other = dynamic_cast<TsSkinProvider*>(Form->Components(i));
    // This provider, empty providers and providers being destroyed do not count as rivals.
    if (!other || other == this || other->RTEmpty || BeingDestroyed(other)) continue;
    // At design time a second provider is refused outright instead of being resolved.
    if (Designing(this)) throw fw::EAbort(kOneInstance);
    // A provider from CreateRT still waiting for init, or one owned by a hook record, is taken off
    // the window and marked empty, so this one replaces it. A provider placed on the form wins,
    // and this one stays empty.
    if (other->RTInit || other->HookLink) {
      other->Unhook();
      other->RTEmpty = true;
    } else {
      RTEmpty = true;
    }
  }
  // The platform has no desktop composition.
  InAero = false;
  // An empty provider does not hook the window here and is not prepared.
  if (RTEmpty) return;
  Form->SetDoubleBuffered(false);
  Hook();
  FormActive = true;
  // RTInit copies the flag that CreateRT sets around this constructor, so only providers built
  // through CreateRT with init true wait for a first hit test, paint or show.
  RTInit = gCreatingRT;
  // Otherwise the form is prepared at once. The exception is a form still loading its stored data:
  // Loaded then does the preparation through LoadInit.
  if (!RTInit && !Designing(this) && Manager() && Manager()->Active() && !Form->ComponentState().Contains(fw::csLoading))
    PrepareForm();
}

// The global flag carries init into the constructor that fw::New runs. It is cleared on both the
// normal path and the exception path, so a later ordinary construction starts with RTInit false.
TsSkinProvider* TsSkinProvider::CreateRT(fw::TComponent* owner, bool init) {
  gCreatingRT = init;
  TsSkinProvider* provider = nullptr;
  try {
    provider = fw::New<TsSkinProvider>(owner);
  } catch (...) {
    gCreatingRT = false;
    throw;
  }
  gCreatingRT = false;
  return provider;
}

// The hook record is told to forget this provider first, so it will not free it again. The form's
// window procedure is then restored before the system menu is released.
TsSkinProvider::~TsSkinProvider() {
  if (HookLink) HookLink->Forget();
  Unhook();
  SystemMenu.reset();
}

// Chains in front of the form's current procedure: the old one is kept for CallOld, and the form
// joins the shared SkinnedForms list. hooked_ stops a second call from saving NewWndProc as the
// old procedure.
void TsSkinProvider::Hook() {
  if (hooked_ || !Form) return;
  OldWndProc = Form->WindowProc;
  Form->WindowProc = [this](fw::TMessage& m) { NewWndProc(m); };
  hooked_ = true;
  SkinnedForms().push_back(Form);
}

// The form gets back the procedure it had, and its own frame.
void TsSkinProvider::Unhook() {
  // After hooked_ is cleared, NewWndProc hands every message straight to the old procedure.
  if (!hooked_) return;
  hooked_ = false;
  std::erase(SkinnedForms(), Form);
  Form->WindowProc = OldWndProc;
  if (Form->HandleAllocated() && !BeingDestroyed(Form)) {
    // A null region with TRUE drops any shaping region and repaints at once.
    plat::SetWindowRgn(Form->Handle(), nullptr, plat::TRUE);
    plat::RedrawWindow(Form->Handle(), nullptr, nullptr, plat::RDW_FRAME | plat::RDW_INVALIDATE | plat::RDW_ERASE);
  }
}

// Every message this provider does not consume ends here. With no saved procedure the message is
// dropped and its Result is left as it was.
void TsSkinProvider::CallOld(fw::TMessage& m) {
  if (OldWndProc) OldWndProc(m);
}

// Runs after the form's stored data has been read. This is where a placed provider that the
// constructor skipped during loading gets prepared.
void TsSkinProvider::Loaded() {
  fw::TComponent::Loaded();
  if (!RTEmpty && !RTInit && Manager() && Manager()->Active() && !Designing(this)) LoadInit();
}

const TacSkinIndex* TsSkinProvider::Skin() const { return skinData_.PaintIndex(); }

// True only when the provider is live and hooked, and the manager is active with an active skin
// that is not being loaded. PrepareForm and the run-time start in NewWndProc check this.
bool TsSkinProvider::Runnable() const {
  TsSkinManager* m = Manager();
  return !RTEmpty && hooked_ && Form && m && m->Active() && m->SkinData().Active && !SkinLoading();
}

// Also false while a run-time provider still waits for its first init.
bool TsSkinProvider::Skinned() const { return Runnable() && !RTInit && skinData_.IsSkinned(); }

void TsSkinProvider::LoadInit() {
  // RTInit is cleared before PrepareForm, because PrepareForm returns early while it is set.
  RTInit = false;
  PrepareForm();
  if (SystemMenu) SystemMenu->UpdateItems();
  // Sizeable tool windows get no blending while moving, and they take the skin's global colour.
  if (Form->BorderStyle() == fw::bsSizeToolWin) {
    AllowBlendOnMoving = false;
    UseGlobalColor = true;
  }
}

void TsSkinProvider::UpdateTitleIndexes() {
  const TacSkinIndex* skin = Skin();
  // With no skin, -1 marks both indexes as missing. An empty TitleSkin falls back to FORMTITLE,
  // and TitleSkin is held upper-case by SetTitleSkin.
  FTitleSkinIndex = skin ? skin->GetSkinIndex(TitleSkin.empty() ? "FORMTITLE" : TitleSkin) : -1;
  FCaptionSkinIndex = skin ? skin->GetSkinIndex("CAPTION") : -1;
}

void TsSkinProvider::PrepareForm() {
  // Safe to repeat: each call recomputes the indexes and marks the region, caption and background
  // to be rebuilt. NcPaintMessage calls it again while SystemMenu is still missing.
  if (RTInit || RTEmpty || !Form || !Manager() || !Runnable()) return;
  skinData_.UpdateIndexes();
  // The system menu needs the window; a form without one yet is prepared again when it has it.
  if (!SystemMenu && Form->HandleAllocated()) SystemMenu = std::make_unique<TsSystemMenu>(this);
  UpdateTitleIndexes();
  UpdateIconsIndexes();
  // Both flags make the next frame paint rebuild the window region and the caption.
  RgnChanged = CaptChanged = true;
  skinData_.BGChanged = true;
  SetFormColor();
  if (Form->Showing()) SyncBorderWindow();
}

void TsSkinProvider::SetFormColor() {
  const auto state = Form->ComponentState();
  // Only a form that uses the global colour, has no custom colour and is neither loading nor dying
  // takes the colour of the skin's global section. An index that fails ValidSection leaves the
  // form's colour alone.
  if (!UseGlobalColor || skinData_.FCustomColor || state.Contains(fw::csLoading) || BeingDestroyed(Form)) return;
  if (const TacSkinIndex* skin = Skin()) {
    const int global = skin->ConstData.IndexGLobalInfo;
    if (ValidSection(skin, global)) Form->SetColor(skin->gd[static_cast<std::size_t>(global)].Color);
  }
}

// Until the border window exists every form keeps the plain frame, whatever the manager says.
void TsSkinProvider::SyncBorderWindow() {
  TsSkinManager* m = Manager();
  const bool wanted = m && m->ExtendedBordersInEffect() && AllowExtBorders && DrawNonClientArea && HaveBorder() &&
                      HaveCaption() && Form->FormStyle() != fw::fsMDIChild;
  (void)wanted;
}

void TsSkinProvider::SetCaptionAlignment(fw::TAlignment v) {
  CaptionAlignment = v;
  skinData_.BGChanged = true;
}

void TsSkinProvider::SetDrawNonClientArea(bool v) {
  // An unchanged value returns early, so the region is not marked for rebuilding without need.
  if (DrawNonClientArea == v) return;
  DrawNonClientArea = v;
  RgnChanged = true;
  skinData_.BGChanged = true;
}

void TsSkinProvider::SetTitleSkin(const std::string& v) {
  // Stored upper-case, and the title indexes are looked up again at once with the new name.
  TitleSkin = Upper(v);
  UpdateTitleIndexes();
  skinData_.BGChanged = true;
}

void TsSkinProvider::SetUseGlobalColor(bool v) {
  UseGlobalColor = v;
  // Turning the option off keeps the current colour. Turning it on applies the skin's colour only
  // while the form is skinned.
  if (v && Skinned()) SetFormColor();
}

// ---- geometry ---------------------------------------------------------------------------------

plat::RECT TsSkinProvider::WindowRect() const {
  // Before the window exists, this is a rectangle at the origin sized from the form's properties.
  // With a handle, it is the window rectangle in screen coordinates.
  plat::RECT r{0, 0, Form->Width(), Form->Height()};
  if (Form->HandleAllocated()) plat::GetWindowRect(const_cast<fw::TCustomForm*>(Form)->Handle(), &r);
  return r;
}

bool TsSkinProvider::HaveBorder() const {
  // Any border style other than bsNone counts as bordered, and so does an MDI child. A bsNone
  // window counts only when its window style has WS_CHILD.
  if (Form->BorderStyle() != fw::bsNone || Form->FormStyle() == fw::fsMDIChild) return true;
  if (!Form->HandleAllocated()) return false;
  const auto style = plat::GetWindowLong(const_cast<fw::TCustomForm*>(Form)->Handle(), plat::GWL_STYLE);
  return (style & plat::WS_CHILD) != 0;
}

bool TsSkinProvider::HaveCaption() const {
  if (!Form->HandleAllocated()) return Form->BorderStyle() != fw::bsNone;
  const auto style = static_cast<plat::DWORD>(plat::GetWindowLong(const_cast<fw::TCustomForm*>(Form)->Handle(), plat::GWL_STYLE));
  // WS_CAPTION is two bits, border and dialog frame, and both must be set, which the equality test
  // checks. Before a handle exists, the answer is guessed from BorderStyle.
  return (style & plat::WS_CAPTION) == plat::WS_CAPTION;
}

int TsSkinProvider::FrameBorderWidth(bool checkSkin) const {
  // With a border window and checkSkin, the skin's extended border width replaces the platform's
  // frame. Sizeable styles use the sizing-frame metric, other bordered styles the dialog-frame
  // metric, and borderless forms 0.
  if (HasBorderWindow() && checkSkin) return Manager()->SkinData().ExBorderWidth;
  const auto bs = Form->BorderStyle();
  if (bs == fw::bsSizeable || bs == fw::bsSizeToolWin) return plat::GetSystemMetrics(plat::SM_CXSIZEFRAME);
  return HaveBorder() ? plat::GetSystemMetrics(plat::SM_CXDLGFRAME) : 0;
}

int TsSkinProvider::FrameBorderHeight(bool checkSkin) const {
  // With a border window the vertical frame counts as 0. Otherwise it equals the horizontal frame
  // width.
  return HasBorderWindow() ? 0 : FrameBorderWidth(checkSkin);
}

int TsSkinProvider::FrameCaptionHeight() const {
  // Both metrics are read once, on the first call, and kept for the rest of the process. A
  // minimised tool window uses the full caption height.
  static const int caption = plat::GetSystemMetrics(plat::SM_CYCAPTION);
  static const int small = plat::GetSystemMetrics(plat::SM_CYSMCAPTION);
  const auto bs = Form->BorderStyle();
  const bool tool = bs == fw::bsToolWindow || bs == fw::bsSizeToolWin;
  const bool iconic = Form->HandleAllocated() && plat::IsIconic(const_cast<fw::TCustomForm*>(Form)->Handle());
  return tool && !iconic ? small : caption;
}

int TsSkinProvider::CaptionHeight(bool checkSkin) const {
  const bool iconic = Form->HandleAllocated() && plat::IsIconic(const_cast<fw::TCustomForm*>(Form)->Handle());
  // Zero for a window without both a border and a caption, unless it is minimised, where a caption
  // is still shown.
  if (!(HaveBorder() && HaveCaption()) && !iconic) return 0;
  int height = HasBorderWindow() && checkSkin ? Manager()->SkinData().ExTitleHeight : FrameCaptionHeight();
  // FSysExHeight raises the height to at least the system caption plus 4. For example, with
  // SM_CYCAPTION 23 the height becomes at least 27.
  if (FSysExHeight) height = std::max(height, plat::GetSystemMetrics(plat::SM_CYCAPTION) + 4);
  return height;
}

int TsSkinProvider::BorderWidth(bool checkSkin) const { return FrameBorderWidth(checkSkin) + Form->BorderWidth(); }
int TsSkinProvider::BorderHeight(bool checkSkin) const { return FrameBorderHeight(checkSkin) + Form->BorderWidth(); }

plat::RECT TsSkinProvider::ShadowSize() const {
  // Zero on every side without a border window.
  return HasBorderWindow() ? Manager()->FormShadowSize() : plat::RECT{0, 0, 0, 0};
}

plat::RECT TsSkinProvider::SnapMargins() const {
  // Without a border window or a cached frame picture, nothing is drawn outside the window, so
  // snapping uses the bare window rectangle.
  if (!HasBorderWindow() || !skinData_.FCacheBmp) return {0, 0, 0, 0};
  // The frame the border window draws around the form's window, its shadow left out.
  const plat::RECT shadow = ShadowSize();
  const plat::RECT window = WindowRect();
  // The client offset in the picture, less the shadow, less the window's own side frame. For
  // example, OffsetX 12, shadow 4 and a window 200 wide with a client 190 wide give 12 - 4 - 5 =
  // 3.
  const int left = OffsetX() - shadow.left - (plat::RectWidth(window) - Form->ClientRect().right) / 2;
  const int top = std::max(0, CaptionHeight(true) - FrameBorderHeight(false) - plat::GetSystemMetrics(plat::SM_CYCAPTION));
  // Right and bottom are what is left of the picture once the shadow, the window and left or top
  // are taken away. Negative results clamp to 0.
  const int right = skinData_.FCacheBmp->Width() - shadow.left - shadow.right - plat::RectWidth(window) - left;
  const int bottom = skinData_.FCacheBmp->Height() - shadow.top - shadow.bottom - plat::RectHeight(window) - top;
  return {std::max(0, left), top, std::max(0, right), std::max(0, bottom)};
}

int TsSkinProvider::CaptionWidth() const {
  const plat::RECT shadow = ShadowSize();
  int width = plat::RectWidth(WindowRect()) + shadow.left + shadow.right;
  // The window plus its shadows, widened on both sides by however much the skin's border is
  // thicker than the platform frame. For example, window 300, no shadow, ExBorderWidth 6 and frame
  // 4 give 300 + 2*2 = 304.
  if (HasBorderWindow()) width += 2 * (Manager()->SkinData().ExBorderWidth - FrameBorderWidth(false));
  return width;
}

int TsSkinProvider::OffsetX() const {
  // The client area's horizontal position inside the frame picture. With a border window it is the
  // skin border plus the shadow. Otherwise it is half the difference between window and client
  // width, for example (208 - 200) / 2 = 4.
  if (HasBorderWindow()) return BorderWidth(true) + ShadowSize().left;
  const plat::RECT client = Form->ClientRect();
  return (plat::RectWidth(WindowRect()) - client.right) / 2;
}

int TsSkinProvider::OffsetY() const {
  if (HasBorderWindow()) return CaptionHeight(true) + Form->BorderWidth() + ShadowSize().top;
  const plat::RECT client = Form->ClientRect();
  // Without a border window, this is the height above the client: window height minus client
  // height minus the bottom frame. For example, 300 - 270 - 4 = 26.
  return plat::RectHeight(WindowRect()) - client.bottom - BorderHeight(false);
}

int TsSkinProvider::HeaderHeight() const { return BorderHeight(false) + CaptionHeight(false); }

TColor TsSkinProvider::FormColor() const {
  const TacSkinIndex* skin = Skin();
  // The skin's colour for the form section is used, or its hot colour when the form is active and
  // the section has more than one state. Otherwise the form's own colour is returned as RGB.
  if (!Skinned() || skinData_.FCustomColor || !skin) return fw::ColorToRGB(Form->Color());
  const TsGeneralData& g = skin->gd[static_cast<std::size_t>(skinData_.SkinIndex)];
  return FormActive && g.States > 1 ? g.HotColor : g.Color;
}

// ---- the window procedure ---------------------------------------------------------------------

namespace {

// HTLEFT through HTBOTTOMRIGHT are the contiguous codes for the sizing borders.
bool IsBorderCode(plat::LRESULT r) { return r >= plat::HTLEFT && r <= plat::HTBOTTOMRIGHT; }

}  // namespace

void TsSkinProvider::StopRedraw() {
  // WM_SETREDRAW with 0 freezes painting of the window until it is set back to 1.
  if (Form->HandleAllocated()) plat::SendMessage(Form->Handle(), plat::WM_SETREDRAW, 0, 0);
}

void TsSkinProvider::ResumeRedraw(bool redraw) {
  if (!Form->HandleAllocated()) return;
  plat::SendMessage(Form->Handle(), plat::WM_SETREDRAW, 1, 0);
  // RDW_UPDATENOW paints at once instead of waiting for the next paint cycle.
  if (redraw)
    plat::RedrawWindow(Form->Handle(), nullptr, nullptr,
                       plat::RDW_FRAME | plat::RDW_INVALIDATE | plat::RDW_ERASE | plat::RDW_ALLCHILDREN | plat::RDW_UPDATENOW);
}

// The old procedure with the platform's own caption kept off the screen: redrawing is stopped
// around it (unless the form already stopped it itself).
void TsSkinProvider::ProtectedOld(fw::TMessage& m) {
  // LockCount counts the WM_SETREDRAW 0 messages seen by NewWndProc. When it is nonzero, redraw is
  // already off and must stay off, so it is left untouched. Hidden windows are not stopped either.
  const bool stop = LockCount == 0 && Form->HandleAllocated() && plat::IsWindowVisible(Form->Handle());
  if (stop) StopRedraw();
  CallOld(m);
  // Redraw is turned back on without a repaint; the callers here repaint the frame themselves
  // afterwards.
  if (stop && Form->HandleAllocated()) plat::SendMessage(Form->Handle(), plat::WM_SETREDRAW, 1, 0);
}

void TsSkinProvider::RepaintFrame() {
  if (Form->HandleAllocated() && plat::IsWindowVisible(Form->Handle())) PaintNonClient();
}

void TsSkinProvider::RepaintCaption(bool backgroundChanged) {
  if (backgroundChanged) skinData_.BGChanged = true;
  RepaintFrame();
}

void TsSkinProvider::NewSkin() {
  skinData_.UpdateIndexes();
  UpdateTitleIndexes();
  UpdateIconsIndexes();
  // The glow masks are reset so they are built again from the new skin. SystemMenu is created here
  // if the window appeared after PrepareForm ran.
  FGlow1 = TacGlowMask();
  FGlow2 = TacGlowMask();
  SetFormColor();
  RgnChanged = true;
  skinData_.BGChanged = true;
  if (!SystemMenu && Form->HandleAllocated()) SystemMenu = std::make_unique<TsSystemMenu>(this);
  if (Form->HandleAllocated() && plat::IsWindowVisible(Form->Handle()))
    plat::RedrawWindow(Form->Handle(), nullptr, nullptr,
                       plat::RDW_FRAME | plat::RDW_INVALIDATE | plat::RDW_ERASE | plat::RDW_ALLCHILDREN);
}

void TsSkinProvider::RemoveSkin() {
  // Broadcasts scRemoveSkin, with the manager in lParam, to the form's controls, then hands the
  // frame back to the platform by dropping the region.
  fw::TMessage m = MakeSkinMessage(scRemoveSkin, reinterpret_cast<plat::LPARAM>(Manager()));
  BroadcastToControls(Form, m);
  if (Form->HandleAllocated()) {
    plat::SetWindowRgn(Form->Handle(), nullptr, plat::TRUE);
    plat::RedrawWindow(Form->Handle(), nullptr, nullptr, plat::RDW_FRAME | plat::RDW_INVALIDATE | plat::RDW_ERASE);
  }
  // The form returns to clBtnFace only where the skin's colour had been applied. Releasing the
  // cached picture makes a later skin build a fresh one.
  if (UseGlobalColor && !skinData_.FCustomColor) Form->SetColor(fw::clBtnFace);
  skinData_.FCacheBmp.reset();
  skinData_.BGChanged = true;
  RgnChanged = true;
}

// While the skin is off, only new-skin and provider questions are answered.
bool TsSkinProvider::NotSkinnedMessage(fw::TMessage& m) {
  if (m.Msg == SkinCommandMessage) {
    const plat::WORD command = SkinCommandOf(m.WParam);
    if (command == scGetProvider) {
      m.Result = reinterpret_cast<plat::LRESULT>(this);
      return true;
    }
    // A new skin can make the form runnable again. The old procedure sees the command first, and
    // then the form is prepared and skinned.
    if (command == scNewSkin && !RTEmpty && !BeingDestroyed(Form)) {
      CallOld(m);
      if (Runnable() && !RTInit) {
        PrepareForm();
        NewSkin();
      }
      return true;
    }
  }
  CallOld(m);
  return true;
}

void TsSkinProvider::SkinCommand(fw::TMessage& m) {
  const plat::WORD command = SkinCommandOf(m.WParam);
  switch (command) {
    case scNewSkin:
      // scNewSkin is skipped for a dying form after the old procedure has seen it.
      CallOld(m);
      if (!BeingDestroyed(Form)) NewSkin();
      return;
    case scRemoveSkin:
      CallOld(m);
      RemoveSkin();
      return;
    case scRefresh:
      // Region and background are marked stale before the old procedure runs. The whole window,
      // children included, is then repainted if visible.
      skinData_.BGChanged = true;
      RgnChanged = true;
      CallOld(m);
      if (Form->HandleAllocated() && plat::IsWindowVisible(Form->Handle()))
        plat::RedrawWindow(Form->Handle(), nullptr, nullptr,
                           plat::RDW_FRAME | plat::RDW_INVALIDATE | plat::RDW_ERASE | plat::RDW_ALLCHILDREN);
      return;
    case scGetProvider: m.Result = reinterpret_cast<plat::LRESULT>(this); return;
    // Ends the updating state that scSetUpdating started, and repaints the frame once.
    case scEndParentUpdate:
      skinData_.FUpdating = false;
      RepaintFrame();
      return;
    case scIsHandled: m.Result = 1; return;
    case scSetUpdating:
      // A nonzero lParam starts updating. The background is then marked stale, so the frame is
      // rebuilt when updating ends.
      skinData_.FUpdating = m.LParam != 0;
      if (skinData_.FUpdating) skinData_.BGChanged = true;
      return;
    case scSetUrgentPainting:
      skinData_.HandleSkinCommand(m);
      // Once skinData_ has taken the command, urgent painting repaints everything right away.
      if (skinData_.UrgentPainting) PaintAll();
      return;
    case scIsChanged: m.Result = skinData_.FUpdating ? 1 : 0; return;
    case scBackgroundChanged: skinData_.BGChanged = true; return;
    case scGetBackgroundColor: m.Result = FormColor(); return;
    // Answered with Result unchanged and not passed on.
    case scQueryParent: return;
    case scMouseLeave:
      ResetHot();
      return;
    case scGetBackgroundInfo: {
      // lParam points to the caller's BackgroundInfo. Its Offset is shifted by the client offset,
      // so the caller can map its own coordinates into the frame picture.
      auto* info = reinterpret_cast<BackgroundInfo*>(m.LParam);
      if (!info) return;
      // Without a ready picture, a plain fill with the form colour is reported.
      if (!PictureReady()) {
        info->Kind = bkFill;
        info->Color = FormColor();
        info->Bitmap = nullptr;
        return;
      }
      info->Kind = bkPicture;
      info->Bitmap = skinData_.FCacheBmp.get();
      info->Color = FormColor();
      info->Offset.x += OffsetX();
      info->Offset.y += OffsetY();
      return;
    }
    case scControlState: m.Result = skinData_.CtrlSkinState; return;
    case scStopRedraw: StopRedraw(); return;
    case scResumeRedraw: ResumeRedraw(true); return;
    case scGetApplication: m.Result = reinterpret_cast<plat::LRESULT>(fw::Application); return;
    // Both offsets are packed into one result, x in the low word and y in the high word, so each
    // must fit in 16 bits.
    case scGetClientOffset: m.Result = plat::MAKELONG(OffsetX(), OffsetY()); return;
    case scRepaintCaption: RepaintCaption(m.LParam == 1); return;
    default:
      // Commands that the skin data does not take go on to the old procedure.
      if (!skinData_.HandleSkinCommand(m)) CallOld(m);
      return;
  }
}

void TsSkinProvider::NcActivate(fw::TMessage& m) {
  // During the show animation, activation messages do not change the active state.
  if (!(FormState & kFsShowAnimation)) FormActive = m.WParam != 0;
  const TacSkinIndex* skin = Skin();
  const TsGeneralData& section = skin->gd[static_cast<std::size_t>(skinData_.SkinIndex)];
  // Reached only through NewWndProc after its Skinned test. When the section or its border image
  // has more than one state, the active and inactive frames differ, so the whole background must
  // be rebuilt.
  bool multiState = section.States > 1;
  if (ValidMask(skin, skinData_.BorderIndex))
    multiState = multiState || skin->ma[static_cast<std::size_t>(skinData_.BorderIndex)].ImageCount > 1;
  if (multiState) skinData_.BGChanged = true;
  // kFsInActivation is held only while the old procedure runs.
  FormState |= kFsInActivation;
  // Without desktop composition the platform's caption is kept off by stopping the redraw;
  // lParam -1 tells the platform not to paint its frame at all.
  fw::TMessage old = m;
  old.LParam = -1;
  ProtectedOld(old);
  // The copy's result is the answer to the activation, so it is handed back in the original
  // message.
  m.Result = old.Result;
  FormState &= ~kFsInActivation;
  // Otherwise only the title, caption and buttons change, over the picture as it is.
  if (!multiState && !skinData_.BGChanged) PaintTitleBar();
  RepaintFrame();
}

void TsSkinProvider::NcHitTest(fw::TMessage& m) {
  // A run-time provider may still be waiting; a hit test is one of the messages that starts it.
  if (RTInit) LoadInit();
  if (!Skinned() || !HaveCaption() || !DrawNonClientArea) {
    CallOld(m);
    return;
  }
  // HTProcess decides from the skinned layout at the screen point given in lParam.
  const int code = HTProcess({plat::GET_X_LPARAM(m.LParam), plat::GET_Y_LPARAM(m.LParam)});
  // Codes the platform itself knows are checked against the old procedure below. Any other code is
  // returned as HTProcess gave it.
  const bool platformKind = code == 0 || code == plat::HTCLIENT || code == plat::HTCAPTION || code == plat::HTMENU ||
                            (code >= plat::HTLEFT && code <= plat::HTBOTTOMRIGHT);
  // With the right-bottom grip, the skin's grip supplies bottom-right directly.
  if (!platformKind || (code == plat::HTBOTTOMRIGHT && GripMode == gmRightBottom)) {
    m.Result = code;
    return;
  }
  CallOld(m);
  // The platform's own buttons and icon lie where the skin may draw something else.
  if (!IsBorderCode(m.Result) && m.Result != plat::HTCLIENT && m.Result != 0 && m.Result != plat::HTMENU)
    m.Result = code;
}

void TsSkinProvider::NcPaintMessage(fw::TMessage& m) {
  if (RTInit) LoadInit();
  // A form prepared before it had a window has no system menu yet, and preparing it again creates
  // one.
  if (!SystemMenu) PrepareForm();
  m.Result = 0;
  if (!Skinned() || !DrawNonClientArea) {
    CallOld(m);
    return;
  }
  // A hidden window, or one in the minimise animation, is not painted, but the message is still
  // consumed with result 0.
  if (!plat::IsWindowVisible(Form->Handle()) || (FormState & kFsMinimizeAnimation) || !SystemMenu) return;
  PaintNonClient();
}

void TsSkinProvider::SizeMessage(fw::TMessage& m) {
  // While updating, a size change only marks the region and background stale; the repaint follows
  // at scEndParentUpdate.
  if (skinData_.FUpdating) {
    RgnChanged = true;
    skinData_.BGChanged = true;
    CallOld(m);
    return;
  }
  const plat::RECT client = Form->ClientRect();
  // lastClient_ holds the client rectangle from the previous WM_SIZE. A WM_SIZE that leaves it
  // unchanged rebuilds nothing.
  const bool changed = !plat::EqualRect(&client, &lastClient_);
  if (changed) {
    FGlow1 = TacGlowMask();
    FGlow2 = TacGlowMask();
  }
  CallOld(m);
  if (changed && Form->Showing()) {
    RgnChanged = true;
    skinData_.BGChanged = true;
    // The frame is repainted synchronously with the new region and picture.
    plat::SendMessage(Form->Handle(), plat::WM_NCPAINT, 1, 0);
    // Only gradient or texture backgrounds send the controls scMoved with parameter 1.
    if (skinData_.BGType & (BGT_GRADIENTHORZ | BGT_GRADIENTVERT | BGT_TEXTURE)) {
      fw::TMessage moved = MakeSkinMessage(scMoved);
      moved.WParam = SkinParam(scMoved, 1);
      BroadcastToControls(Form, moved);
    }
  }
  lastClient_ = client;
}

void TsSkinProvider::SetTextMessage(fw::TMessage& m) {
  // For a hidden form, or one whose frame the skin does not draw, the caption change goes straight
  // through.
  if (!DrawNonClientArea || !Form->HandleAllocated() || !plat::IsWindowVisible(Form->Handle())) {
    CallOld(m);
    return;
  }
  FGlow1 = TacGlowMask();
  FGlow2 = TacGlowMask();
  skinData_.BGChanged = true;
  // The old procedure stores the text with redraw stopped, then the skinned frame shows the new
  // title.
  ProtectedOld(m);
  RepaintFrame();
}

void TsSkinProvider::SysCommand(fw::TMessage& m) {
  // The platform uses the low four bits of a WM_SYSCOMMAND code, so they are masked off before
  // comparing.
  const plat::WPARAM command = m.WParam & 0xFFF0;
  // Alt+Space arrives as SC_KEYMENU with lParam ' '. The skin's own system menu is then dropped in
  // screen coordinates: x at the title icon past the frame, y just below the caption.
  if (command == plat::SC_KEYMENU && m.LParam == ' ' && HaveCaption() && DrawNonClientArea) {
    ResetHot();
    const plat::RECT window = WindowRect();
    DropSysMenu(window.left + FIconRect.left + FrameBorderWidth(true),
                window.top + BorderHeight(true) + CaptionHeight(true));
    return;
  }
  CallOld(m);
}

void TsSkinProvider::PaintMessage(fw::TMessage& m) {
  if (!DrawClientArea) {
    CallOld(m);
    return;
  }
  plat::PAINTSTRUCT ps;
  const plat::HDC given = reinterpret_cast<plat::HDC>(m.WParam);
  // A device context in wParam means the caller supplies where to paint. Otherwise the paint
  // cycle's own DC is taken and ended.
  const plat::HDC dc = given ? given : plat::BeginPaint(Form->Handle(), &ps);
  if (dc && !BeingDestroyed(Form)) {
    // Controls are painted only when the skin painted the background.
    if (PaintClientBackground(dc)) Form->PaintControls(dc, nullptr);
  }
  if (!given) plat::EndPaint(Form->Handle(), &ps);
  m.Result = 0;
}

void TsSkinProvider::EraseMessage(fw::TMessage& m) {
  if (!DrawClientArea) {
    CallOld(m);
    return;
  }
  // While updating, erasing is skipped and Result stays as it was.
  if (skinData_.FUpdating) return;
  // Result 1 reports the background as erased. When the skin cannot paint it, the old procedure
  // erases it instead.
  if (PaintClientBackground(reinterpret_cast<plat::HDC>(m.WParam))) m.Result = 1;
  else CallOld(m);
}

void TsSkinProvider::NewWndProc(fw::TMessage& m) {
  // An unhooked provider passes every message on untouched.
  if (!hooked_) {
    CallOld(m);
    return;
  }
  // A run-time provider starts drawing at the first hit test, paint or show.
  if (RTInit) {
    if (m.Msg == plat::WM_NCHITTEST || m.Msg == plat::WM_NCPAINT) {
      if (Runnable()) {
        LoadInit();
        if (Skinned()) {
          // Everything, children included, is redrawn so that the first skinned paint covers the
          // whole form.
          plat::RedrawWindow(Form->Handle(), nullptr, nullptr,
                             plat::RDW_FRAME | plat::RDW_INVALIDATE | plat::RDW_ERASE | plat::RDW_ALLCHILDREN);
        }
      }
    } else if (m.Msg == fw::CM_VISIBLECHANGED && m.WParam && Runnable()) {
      LoadInit();
    }
  }
  // The first create or show of a runnable provider without a system menu is when the window
  // exists to build one. The old procedure runs first so the window is ready.
  if ((m.Msg == plat::WM_CREATE || m.Msg == plat::WM_SHOWWINDOW) && !BeingDestroyed(Form) && !RTInit &&
      Runnable() && !SystemMenu) {
    CallOld(m);
    PrepareForm();
    return;
  }
  // A form being destroyed, or one that is not skinned, gets only the reduced handling.
  if (BeingDestroyed(Form) || !Skinned()) {
    NotSkinnedMessage(m);
    return;
  }
  if (m.Msg == SkinCommandMessage) {
    SkinCommand(m);
    return;
  }
  // When TitleMouse reports it handled the message, nothing below sees it.
  if (TitleMouse(m)) return;
  switch (m.Msg) {
    case plat::WM_CREATE:
    case plat::WM_NCCREATE:
      CallOld(m);
      PrepareForm();
      return;
    case plat::WM_SIZE: SizeMessage(m); return;
    case plat::WM_SETREDRAW:
      // LockCount tracks redraw switched off by anyone, with a floor of 0, so ProtectedOld does
      // not switch redraw back on under someone who stopped it.
      if (m.WParam) LockCount = std::max(0, LockCount - 1);
      else ++LockCount;
      CallOld(m);
      return;
    case plat::WM_SETTEXT: SetTextMessage(m); return;
    case plat::WM_PAINT: PaintMessage(m); return;
    case plat::WM_ERASEBKGND: EraseMessage(m); return;
    case plat::WM_PRINTCLIENT: m.Result = 0; return;
    case plat::WM_PRINT: {
      const plat::HDC dc = reinterpret_cast<plat::HDC>(m.WParam);
      // Copies the cached frame picture into the given DC, then paints the controls shifted by the
      // client offset. Without a picture, nothing is printed.
      if (dc && PictureReady()) {
        fw::TBitmap& bmp = *skinData_.FCacheBmp;
        plat::BitBlt(dc, 0, 0, bmp.Width(), bmp.Height(), bmp.Canvas().Handle(), 0, 0, plat::SRCCOPY);
        // SaveDC and RestoreDC undo the viewport shift, so the caller's DC comes back as it was
        // given.
        const int saved = plat::SaveDC(dc);
        plat::OffsetViewportOrgEx(dc, OffsetX(), OffsetY(), nullptr);
        Form->PaintControls(dc, nullptr);
        plat::RestoreDC(dc, saved);
      }
      return;
    }
    case plat::WM_SHOWWINDOW:
      // The mask keeps only kFsRestoreSize, clearing every other state bit when the form is shown.
      if (m.WParam) FormState &= kFsRestoreSize;
      CallOld(m);
      return;
    case plat::WM_WINDOWPOSCHANGING:
      // The current window size is passed, but SnapToWorkArea uses the request's own size unless
      // SWP_NOSIZE is set. The margins let the skin's outer frame, rather than the window itself,
      // land on a work-area edge.
      if (ScreenSnap && m.LParam) {
        const plat::RECT window = WindowRect();
        SnapToWorkArea(*reinterpret_cast<plat::WINDOWPOS*>(m.LParam),
                       {plat::RectWidth(window), plat::RectHeight(window)}, WorkAreaOf(Form->Handle()), SnapBuffer,
                       SnapMargins());
      }
      CallOld(m);
      return;
    case plat::WM_SETTINGCHANGE:
      skinData_.BGChanged = true;
      CallOld(m);
      return;
    case plat::WM_GETMINMAXINFO: {
      auto* info = reinterpret_cast<plat::MINMAXINFO*>(m.LParam);
      // When maximised, a bordered top-level form hangs its frame off the primary monitor's work
      // area. With frame 4 and a 1920x1040 area, it is placed at (-4,-4) and sized 1928x1048. The
      // old procedure runs afterwards and can still change these values.
      if (info && HaveBorder() && !Form->Parent()) {
        plat::RECT work{};
        plat::SystemParametersInfo(plat::SPI_GETWORKAREA, 0, &work, 0);
        const int f = FrameBorderWidth(false);
        info->ptMaxPosition = {-f, -f};
        info->ptMaxSize = {plat::RectWidth(work) + 2 * f, plat::RectHeight(work) + 2 * f};
      }
      CallOld(m);
      return;
    }
    case plat::WM_STYLECHANGED:
      CallOld(m);
      // System menu items, icon indexes and the caption are refreshed after the old procedure has
      // applied the new style.
      if (SystemMenu) SystemMenu->UpdateItems();
      UpdateIconsIndexes();
      RepaintCaption(true);
      return;
    case plat::WM_SETICON:
      // The old procedure runs with redraw stopped, so the platform does not paint its icon over
      // the skin's caption.
      ProtectedOld(m);
      RepaintCaption(true);
      return;
    case plat::WM_NCHITTEST: NcHitTest(m); return;
    case plat::WM_NCPAINT: NcPaintMessage(m); return;
    case plat::WM_NCACTIVATE: NcActivate(m); return;
    case plat::WM_NCMOUSELEAVE:
      ResetHot();
      CallOld(m);
      return;
    case plat::WM_LBUTTONUP:
      SetTitleButtonPressed(false);
      CallOld(m);
      return;
    case plat::WM_SYSCOMMAND: SysCommand(m); return;
    case plat::WM_ENTERIDLE: m.Result = 0; return;
    case plat::WM_POPUPSYSTEMMENU:
      // Drops the skin's system menu at the screen point given in lParam.
      DropSysMenu(plat::GET_X_LPARAM(m.LParam), plat::GET_Y_LPARAM(m.LParam));
      return;
    case plat::WM_PARENTNOTIFY: {
      CallOld(m);
      fw::TMessage repaint = MakeSkinMessage(scControlState);
      // After a child notification, the form's controls are sent scControlState with parameter 1.
      repaint.WParam = SkinParam(scControlState, 1);
      BroadcastToControls(Form, repaint);
      return;
    }
    case plat::WM_ACTIVATE:
      CallOld(m);
      // System menu items are refreshed on activation only, not on deactivation.
      if (plat::LOWORD(m.WParam) != plat::WA_INACTIVE && SystemMenu) SystemMenu->UpdateItems();
      return;
    case fw::CM_VISIBLECHANGED:
      CallOld(m);
      // Hiding the form shrinks the cached picture to nothing and marks the background stale, so
      // it is rebuilt when the form shows again.
      if (!m.WParam) {
        if (skinData_.FCacheBmp) skinData_.FCacheBmp->SetSize(0, 0);
        skinData_.BGChanged = true;
      }
      return;
    case fw::CM_ENABLEDCHANGED:
      CallOld(m);
      skinData_.BGChanged = true;
      RepaintFrame();
      return;
    case fw::CM_MENUCHANGED:
      // Menu changes during the show animation do not mark the background.
      if (!(FormState & kFsShowAnimation)) skinData_.BGChanged = true;
      CallOld(m);
      return;
    case fw::CM_MOUSELEAVE:
      CallOld(m);
      return;
    case fw::CM_COLORCHANGED:
      skinData_.BGChanged = true;
      CallOld(m);
      return;
    default: CallOld(m); return;
  }
}

// ---- the hook's providers -------------------------------------------------------------------

void RegisterProviderClasses() {
  fw::RegisterClass<TsSkinProvider>();
  // Only requests that target a form, and carry one, get a hook record. Any other request gets
  // null.
  SetHookProviderFactory([](const THookRequest& request) -> std::unique_ptr<TacHookProvider> {
    if (request.Target != THookTarget::Form || !request.Form) return nullptr;
    return std::make_unique<TacHookedProvider>(request.Form);
  });
}

}  // namespace velmora
