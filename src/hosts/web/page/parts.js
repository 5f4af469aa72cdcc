// What the page's parts share: the one name they are kept under (axisprobeParts), and
// two small helpers for the page's elements. The build puts the parts into page.js one
// after another (the web host's CMakeLists.txt gives the order), this one first.
(function (parts) {
  'use strict';
  parts.byId = function (id) { return document.getElementById(id); };
  parts.element = function (tag, className, text) {
    var made = document.createElement(tag);
    if (className) made.className = className;
    if (text !== undefined) made.textContent = text;
    return made;
  };
  // Told when a line around the picture comes or goes (page.js lays the picture out again).
  parts.linesChanged = function () {};
})(self.axisprobeParts = self.axisprobeParts || {});
