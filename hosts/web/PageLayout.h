#pragma once
// Where the game's picture sits on the page: the largest rectangle of the game's shape
// (640 points wide, `designHeight` high) that fits the page, centred, the rest black. Its
// size is in CSS pixels; the canvas holds devicePixelRatio times as many, so the picture
// stays sharp on high-density screens.
namespace web {

struct CanvasSize {
    int width = 1;
    int height = 1;
};

// The letterboxed size for a page of `pageWidth` x `pageHeight` CSS pixels; at least 1 x 1.
CanvasSize fitCanvas(double pageWidth, double pageHeight, double designWidth, double designHeight);

}  // namespace web
