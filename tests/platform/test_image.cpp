// The picture control: unscaled, centred or stretched, on the form's surface and inside
// a group box, where its own widget shows it.
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

namespace {

struct ImageForm : TForm {
  ImageForm() : OnForm(*this), Box(*this), InBox(Box) {
    SetBorderStyle(TBorderStyle::bsNone);
    SetClientWidth(40);
    SetClientHeight(40);
    OnForm.SetBounds(0, 0, 6, 4);
    Box.SetBounds(10, 0, 30, 30);
    InBox.SetBounds(5, 5, 6, 4);
  }
  TImage OnForm;
  TGroupBox Box;
  TImage InBox;
};

// A 2 x 2 picture: red, lime in the first row; blue, yellow in the second.
void Quad(TImage& image) {
  TBitmap quad(2, 2);
  quad.PutPixel(0, 0, clRed);
  quad.PutPixel(1, 0, clLime);
  quad.PutPixel(0, 1, clBlue);
  quad.PutPixel(1, 1, clYellow);
  image.SetPicture(quad);
}

TColor At(const QImage& image, int x, int y) {
  const QRgb p = image.pixel(x, y);
  return RGB(static_cast<std::uint8_t>(qRed(p)), static_cast<std::uint8_t>(qGreen(p)), static_cast<std::uint8_t>(qBlue(p)));
}

bool IsPictureColor(TColor c) { return c == clRed || c == clLime || c == clBlue || c == clYellow; }

}  // namespace

TEST(Image, UnscaledCentredOrStretchedTheSameOnTheFormAndInAGroupBox) {
  TApplication app;
  auto& form = app.CreateForm<ImageForm>();
  const struct {
    const char* Name;
    bool Stretch;
    bool Center;
    // What the 6 x 4 control shows along its second row and its first column; 0 where the
    // picture does not reach (the column's 0 are not checked).
    std::vector<TColor> Row1;
    std::vector<TColor> Column0;
  } cases[] = {
      {"unscaled", false, false, {clBlue, clYellow, 0, 0, 0, 0}, {clRed, clBlue, 0, 0}},
      {"centred", false, true, {0, 0, clRed, clLime, 0, 0}, {0, 0, 0, 0}},
      {"stretched", true, false, {clRed, clRed, clRed, clLime, clLime, clLime}, {clRed, clRed, clBlue, clBlue}},
      {"stretched and centred", true, true, {clRed, clRed, clRed, clLime, clLime, clLime}, {clRed, clRed, clBlue, clBlue}},
  };
  form.Show();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    for (TImage* image : {&form.OnForm, &form.InBox}) {
      image->SetStretch(c.Stretch);
      image->SetCenter(c.Center);
      Quad(*image);
    }
    TCanvas& surface = form.Canvas();
    const QImage inBox = form.InBox.Widget()->grab().toImage();
    for (int x = 0; x < 6; ++x) {
      const TColor expected = c.Row1[static_cast<std::size_t>(x)];
      EXPECT_EQ(surface.Pixel(x, 1), expected ? expected : ColorToRGB(form.Color)) << x;
      if (expected) {
        EXPECT_EQ(At(inBox, x, 1), expected) << x;
      } else {
        EXPECT_FALSE(IsPictureColor(At(inBox, x, 1))) << x;  // the group box shows through
      }
    }
    for (int y = 0; y < 4; ++y) {
      const TColor expected = c.Column0[static_cast<std::size_t>(y)];
      if (expected) {
        EXPECT_EQ(At(inBox, 0, y), expected) << y;
      }
    }
  }
}
