#pragma once
// Kind numbers of the board. A piece's kind is its StarType, a prop's kind its PropType; both
// are stored as plain 32-bit ints because the level file may place values no enumerator names
// (a piece above 10000 shows the picture of prop kind value % 10000).
#include <cstdint>

// Which class an item is (EItemBaseLogic::getType).
enum ItemType : int32_t {
    ItemType_None = 0,
    ItemType_Star = 1,
    ItemType_Prop = 2,
};

// The kind of an ordinary piece. The numbers are also the level file's target codes.
enum StarType : int32_t {
    Star_Hole = 0,
    Star_Colour1 = 1,
    Star_Colour2 = 2,
    Star_Colour3 = 3,
    Star_Colour4 = 4,
    Star_Colour5 = 5,
    Star_Colour6 = 6,
    Star_Colour7 = 7,
    Star_Ice = 8,
    Star_Clod = 10,
    Star_Wood = 11,
    Star_Block = 12,
    Star_Fruit1 = 1001,  // top-left part of a 2 × 2 fruit
    Star_Fruit2 = 1002,  // top-right
    Star_Fruit3 = 1003,  // bottom-left
    Star_Fruit4 = 1004,  // bottom-right
    Star_Food0 = 2002,
    Star_Food1 = 2003,
    Star_Food2 = 2004,
    Star_Food3 = 2005,
};

// The kind of a special piece.
enum PropType : int32_t {
    Prop_None = 0,
    Prop_Heng = 1,   // clears its row
    Prop_Shu = 2,    // clears its column
    Prop_Bomb = 3,   // clears the 3 × 3 square around it
    Prop_Tong1 = 4,  // Prop_TongN clears every piece of colour N (kind − 3)
    Prop_Tong2 = 5,
    Prop_Tong3 = 6,
    Prop_Tong4 = 7,
    Prop_Tong5 = 8,
    Prop_Tong6 = 9,
};

// The ranges the rules use; only 1001–1004 and 2002–2005 occur in practice.
constexpr bool isFruitKind(int kind) { return kind >= 1001 && kind <= 1999; }
constexpr bool isFoodKind(int kind) { return kind >= 2002 && kind <= 2999; }
// The top-left part of a fruit carries the fruit's picture and its flowers.
constexpr bool isFruitTopLeft(int kind) { return isFruitKind(kind) && kind % 4 == 1; }
// Pieces above this show a prop's picture (kind % 10000).
constexpr int kPropPictureKindBase = 10000;
