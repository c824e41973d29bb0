#pragma once

// Piece codes as the user types them. Any other code is a piece that attacks
// nothing.
enum PieceType : int { Knight = 1, King = 2, Queen = 3, Bishop = 4, Castle = 5 };

// What `call` is asked to do: list every arrangement, or only tell whether one
// exists.
enum Mode : int { AllArrangements = 1, MaximalNumber = 2 };
