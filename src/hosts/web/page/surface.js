// The picture's surface. Where the browser can, the canvas hands its drawing to an
// OffscreenCanvas, whose new pixels go to the compositor without the page's own paint
// and commit (about a quarter less CPU for a picture that changes every frame); else the
// canvas draws as it is. The program's host puts the picture's regions here.
(function (parts) {
  'use strict';
  var canvas = parts.byId('screen');
  var surface = {target: null, context: null, image: null};
  function pictureContext(width, height) {
    if (!surface.context) {
      var target = canvas;
      if (typeof canvas.transferControlToOffscreen === 'function') {
        try {
          target = canvas.transferControlToOffscreen();
        } catch (error) {
          target = canvas;
        }
      }
      surface.target = target;
      surface.context = target.getContext('2d', {alpha: false});
    }
    if (surface.target.width !== width || surface.target.height !== height) {
      surface.target.width = width;
      surface.target.height = height;
    }
    return surface.context;
  }
  // rgba: the program's whole picture of width x height, from which the region is put.
  // Its ImageData is made again only when the picture moves, as when the program's memory
  // grows, or changes its size.
  function putPicture(heap, rgba, width, height, x, y, regionWidth, regionHeight) {
    var context = pictureContext(width, height);
    var image = surface.image;
    if (!image || image.data.buffer !== heap.buffer || image.data.byteOffset !== rgba ||
        image.width !== width || image.height !== height) {
      image = surface.image =
          new ImageData(new Uint8ClampedArray(heap.buffer, rgba, width * height * 4), width, height);
    }
    context.putImageData(image, 0, 0, x, y, regionWidth, regionHeight);
  }
  // What the canvas shows, for tests and tools: its size and RGBA pixels (none before the
  // first picture).
  function shownPicture() {
    if (!surface.context) return {width: 0, height: 0, data: new Uint8ClampedArray(0)};
    var width = surface.target.width;
    var height = surface.target.height;
    return {width: width, height: height,
            data: surface.context.getImageData(0, 0, width, height).data};
  }
  // The end: the canvas shows nothing.
  function clear() {
    if (surface.context) {
      surface.context.clearRect(0, 0, surface.target.width, surface.target.height);
    }
  }

  parts.surface = {put: putPicture, shown: shownPicture, clear: clear};
})(self.axisprobeParts = self.axisprobeParts || {});
