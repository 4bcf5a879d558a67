// Constant tables of the board machinery: piece codes and values, and the
// per-colour squares and steps of pawn moves and castling (index black 0, white 1).
#pragma once

#include "chess.h"

// Board code of a man by colour and kind.
inline constexpr int pieces[2][7] = {{0, -1, -2, -3, -4, -5, -6}, {0, 1, 2, 3, 4, 5, 6}};
inline constexpr int sign[2] = {-1, 1};
inline constexpr int p_vals[7] = {empty_v, pawn_v, knight_v, bishop_v, rook_v, queen_v, king_v};
// Letter of a man by board code + 6; the empty square gives the character 0.
inline constexpr char translate[13] = {'k', 'q', 'r', 'b', 'n', 'p', 0,
                                       'P', 'N', 'B', 'R', 'Q', 'K'};

// Pawn steps: added to a to-square they give the from-square.
inline constexpr int pawnadv1[2] = {+8, -8};
inline constexpr int pawnadv2[2] = {+16, -16};
inline constexpr int capleft[2] = {+9, -7};
inline constexpr int capright[2] = {+7, -9};
// Added to a pawn's to-square: the square behind it as the mover sees it.
inline constexpr int epsq[2] = {+8, -8};
inline constexpr int epdir[2] = {+8, -8};

// Castling.
inline constexpr int OOfrom[2] = {E8, E1};
inline constexpr int OOto[2] = {G8, G1};
inline constexpr int OOOto[2] = {C8, C1};
inline constexpr BITBOARD OO[2] = {(1ULL << F8) | (1ULL << G8), (1ULL << F1) | (1ULL << G1)};
inline constexpr BITBOARD OOO[2] = {(1ULL << B8) | (1ULL << C8) | (1ULL << D8),
                                    (1ULL << B1) | (1ULL << C1) | (1ULL << D1)};
inline constexpr int OOsqs[2][3] = {{E8, F8, G8}, {E1, F1, G1}};
inline constexpr int OOOsqs[2][3] = {{E8, D8, C8}, {E1, D1, C1}};
inline constexpr int rook_A[2] = {A8, A1};
inline constexpr int rook_D[2] = {D8, D1};
inline constexpr int rook_F[2] = {F8, F1};
inline constexpr int rook_G[2] = {G8, G1};
inline constexpr int rook_H[2] = {H8, H1};
inline constexpr int csq[2] = {C8, C1};
inline constexpr int dsq[2] = {D8, D1};
inline constexpr int esq[2] = {E8, E1};
inline constexpr int fsq[2] = {F8, F1};
inline constexpr int gsq[2] = {G8, G1};
