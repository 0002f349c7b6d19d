/*
 * Fills a ComponentRegistry with the engine's own components, pairing each class with the name
 * scene JSON uses for it in "type", as in {"type": "Animation"}. Package and game components are
 * added by calls of their own in main, RegisterPackageComponents and RegisterGameComponents.
 * Nothing is attached to an object here; the function only makes entries in the registry it is
 * given.
 */
#include "engine/core/ComponentRegistry.h"

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/CylinderCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Environment.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/StreakRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/KeyShortcut.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UiRect.h"

namespace th {

// Each name is a string literal, not derived from the class: renaming a class leaves content
// untouched, while changing the string cuts off content that still writes the old one.
void RegisterEngineComponents(ComponentRegistry& registry) {
    registry.Add<Canvas>("Canvas");
    // Animation looks for a UiRect and a CanvasGroup on the objects its tracks name: a clip that
    // moves a panel needs the first there, one that fades it the second.
    registry.Add<UiRect>("UiRect");
    registry.Add<CanvasGroup>("CanvasGroup");
    registry.Add<RectMask>("RectMask");
    registry.Add<Text>("Text");
    registry.Add<Image>("Image");
    registry.Add<RawImage>("RawImage");
    registry.Add<Button>("Button");
    registry.Add<KeyShortcut>("KeyShortcut");
    registry.Add<Toggle>("Toggle");
    registry.Add<ToggleGroup>("ToggleGroup");
    registry.Add<Dropdown>("Dropdown");
    registry.Add<Scrollbar>("Scrollbar");
    registry.Add<ScrollRect>("ScrollRect");
    // Shared clip libraries hold an object with this component too, so they depend on the name as
    // much as scenes do.
    registry.Add<Animation>("Animation");
    registry.Add<Animator>("Animator");
    registry.Add<AudioSource>("AudioSource");
    registry.Add<AudioListener>("AudioListener");
    registry.Add<Camera>("Camera");
    registry.Add<Renderer>("Renderer");
    registry.Add<LineRenderer>("LineRenderer");
    registry.Add<StreakRenderer>("StreakRenderer");
    registry.Add<MeshRenderer>("MeshRenderer");
    registry.Add<Light>("Light");
    registry.Add<Environment>("Environment");
    registry.Add<Rigidbody>("Rigidbody");
    registry.Add<BoxCollider>("BoxCollider");
    registry.Add<SphereCollider>("SphereCollider");
    registry.Add<CapsuleCollider>("CapsuleCollider");
    registry.Add<CylinderCollider>("CylinderCollider");
    registry.Add<TerrainCollider>("TerrainCollider");
    registry.Add<ConfigurableJoint>("ConfigurableJoint");
}

} // namespace th
