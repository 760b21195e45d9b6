#pragma once
// The duel framing: the vertical angle at which a camera, set back from the gang's anchor on the line from the
// gang's anchor through the player's, sees the gang fill its share of the screen height and the player, in
// front of it, fill the player's share. Pure arithmetic, so it can be checked on its own; DuelingGame writes
// the answer into the gang anchor's camera parameters.
#include <optional>

namespace Corvane::Dueling {

struct DuelFramingInput {
  float FovCoefficient = 1.0f;       // the level's CameraFovCoefficient
  float GangHeight = 0.0f;           // the gang's GetHeight()
  float PlayerHeight = 0.0f;         // the player's Height
  float Distance = 0.0f;             // between the gang's and the player's anchors
  float GangScreenShare = 0.5f;      // the gang anchor's HeightPercentOnScreen
  float PlayerScreenShare = 0.5f;    // the player anchor's HeightPercentOnScreen
  float GangHeightFactor = 1.0f;
  float PlayerHeightFactor = 1.0f;
};

struct DuelFraming {
  float FieldOfView = 0.0f;  // degrees, the coefficient applied
  float Distance = 0.0f;     // the camera's local z from the gang anchor (negative: behind it)
};

// Keeping the gang clear of the controls strip along the screen's right edge (the aiming bar and its zone
// icons): the camera turns about the player so the gang's middle sits in the middle of the free part of the
// screen, and where the gang is wider than that part, it is framed smaller.
struct DuelSideClearanceInput {
  float Aspect = 1.0f;           // screen width / height
  float ClearRightShare = 0.0f;  // share of the screen width along the right edge kept free of the gang
  float GangHalfWidth = 0.0f;    // from the gang's anchor to its outermost member's far side, world units
  float GangDistance = 0.0f;     // from the camera to the gang's anchor
  float FieldOfView = 0.0f;      // vertical, degrees
};

struct DuelSideClearance {
  float Shift = 0.0f;        // world units the camera's aim moves to the gang's right
  float ShareFactor = 1.0f;  // what the gang's screen share is multiplied by (1: it fits as framed)
};

class DuelFramingSolver {
 public:
  static constexpr int MAX_STEPS = 10000;
  static constexpr float TOLERANCE = 0.001f;  // world units between the player and where it should stand

  // None when there is no framing: the gang is not taller on screen than the player (then no angle puts the
  // player in front of the camera), the search did not settle within MAX_STEPS, or an input or the answer is
  // not a finite, usable value. The caller then keeps its previous framing.
  static std::optional<DuelFraming> Solve(const DuelFramingInput& in);
  // No shift and no shrinking for unusable inputs or a share outside 0..0.9.
  static DuelSideClearance ClearOfRightStrip(const DuelSideClearanceInput& in);
};

}  // namespace Corvane::Dueling
