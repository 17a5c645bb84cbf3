/*
 * Fills the reflection registry by calling the libraries' own registration functions one after
 * another. The program's main function runs it before the content check and before it builds the
 * engine, so both find the types in place.
 */
#include "TypeRegistration.h"

#include "artkit/ArtKitTypes.h"
#include "console/ConsoleRegistration.h"
#include "databank/DataBankTypes.h"
#include "engine/animation/AnimationTypes.h"
#include "engine/navigation/NavigationTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/reflection/EngineTypes.h"
#include "engine/rendering/RenderingTypes.h"
#include "engine/slicing/SlicingTypes.h"
#include "engine/tween/TweenTypes.h"
#include "engine/ui/UiTypes.h"
#include "engine/vcam/VcamTypes.h"
#include "game/GameTypes.h"
#include "input/InputTypes.h"
#include "utilities/UtilitiesTypes.h"

// The sequence matters: a library whose types derive from another's belongs after it, so place a
// new call below those it builds on.
void RegisterAllTypes() {
  engine::reflection::RegisterEngineTypes();
  engine::RegisterPhysicsTypes();
  engine::RegisterNavigationTypes();
  engine::RegisterRenderingTypes();
  engine::RegisterAnimationTypes();  // after rendering: its skinned renderer is a Renderer
  engine::RegisterSlicingTypes();
  engine::RegisterVcamTypes();
  engine::RegisterUiTypes();
  engine::RegisterTweenTypes();
  artkit::RegisterArtKitTypes();
  ZelvoGames::Internal::DataBank::RegisterDataBankTypes();
  ZelvoGames::Internal::Utilities::RegisterUtilitiesTypes();
  ZelvoGames::Internal::VirtualInput::RegisterInputTypes();
  RegisterGameTypes();
  // Stays last, so that the console's discovery finds the types of the libraries above already
  // registered.
  ZelvoGames::ZelvoConsole::RegisterConsoleTypes();
}
