// What feeds the program and what the address asks for that cannot be had (the line
// under the picture and the pad hint), and on request every pad with its axes, its
// buttons and its report rate; a click on a pair of axes or on a button chooses it.
(function (parts) {
  'use strict';
  var byId = parts.byId;
  var element = parts.element;
  var panel = {
    feed: {pad: -1, axes: [0, 1], buttons: [0, 1]},
    built: -1,  // the pads' generation the list was built for
    list: byId('devices-list'),
    toggle: byId('devices-toggle'),
    timer: null,
    ticks: 0
  };
  var quoted = function (text) { return '"' + text + '"'; };
  function buttonsWords(buttons) {
    if (buttons[0] < 0) return 'no buttons';
    if (buttons[1] < 0) return 'button ' + buttons[0] + ' as A, no B';
    return 'buttons ' + buttons[0] + ',' + buttons[1] + ' as A and B';
  }
  // The feed line names the pad in the feed's slot as the last read found it, said again
  // when the pads change (a new pad in the same slot).
  function feedWords() {
    var feed = panel.feed;
    if (feed.pad < 0) return 'No gamepad in use.';
    var shape = parts.pads.shapeOf(feed.pad);
    return 'Pad ' + feed.pad + (shape ? ' ' + quoted(shape.id) : '') + ' feeds the program: ' +
        'axes ' + feed.axes[0] + ',' + feed.axes[1] + ' as X and Y, ' +
        buttonsWords(feed.buttons) + '.';
  }
  function sayFeed() {
    var line = byId('devices-feed');
    var words = feedWords();
    if (line.textContent !== words) line.textContent = words;
  }
  function showFeed(pad, axes, buttons, notes) {
    panel.feed = {pad: pad, axes: axes, buttons: buttons};
    sayFeed();
    var said = byId('devices-notes');
    said.textContent = notes ? "The address's choice is not met: " +
        notes.split('\n').join('; ') + '. The page reads ' +
        (pad < 0 ? 'no pad.' : 'as it would without that part of the address.') : '';
    said.hidden = !notes;
    showPadHint(pad < 0);
    parts.linesChanged();
  }
  parts.pads.changed = sayFeed;
  // The axes the page gives a pad of this shape: the browser's, then (standard mapping)
  // the triggers.
  function padAxes(shape) {
    var axes = [];
    var standard = shape.mapping === 'standard' ? 1 : 0;
    for (var a = 0; a < 64; ++a) {
      var source;
      try {
        source = Module._axisprobe_pad_axis(standard, shape.axes, shape.buttons, a);
      } catch (error) {
        // Without the program, the browser's own axes.
        source = a < shape.axes ? -1 : -2;
      }
      if (source === -2) break;
      axes.push({number: a, fromButton: source >= 0, source: source >= 0 ? source : a});
    }
    return axes;
  }
  // The standard mapping's buttons by their names, number by number.
  var standardButtons = ['A', 'B', 'X', 'Y', 'LB', 'RB', 'LT', 'RT', 'Back', 'Start', 'L3', 'R3',
                         'Up', 'Down', 'Left', 'Right', 'Home'];
  function axisCell(axis) {
    var cell = element('span', 'axis');
    cell.dataset.axis = axis.number;
    cell.dataset.source = axis.source;
    cell.dataset.fromButton = axis.fromButton ? '1' : '';
    return cell;
  }
  var counted = function (n, one, many) { return n + ' ' + (n === 1 ? one : many); };
  function buildList() {
    var list = panel.list;
    var rows = list.querySelector('.pads');
    rows.replaceChildren();
    var any = false;
    parts.pads.list.forEach(function (pad, index) {
      var shape = parts.pads.shapeOf(index);
      if (!pad || !shape) return;
      any = true;
      var block = element('div', 'pad');
      block.dataset.pad = index;
      block.appendChild(element('h3', '', 'Pad ' + index + ': ' + quoted(shape.id)));
      block.appendChild(element('p', 'facts', ''));
      var axes = padAxes(shape);
      var axesRow = element('div', 'axes');
      if (axes.length === 1) {
        // One axis is no pair: shown, and said to be one the program cannot read as X and Y.
        var alone = element('span', 'pair lone');
        alone.appendChild(axisCell(axes[0]));
        alone.appendChild(element('span', 'note', 'the only axis: X and Y need two'));
        axesRow.appendChild(alone);
      }
      for (var a = 0; axes.length > 1 && a < axes.length; a += 2) {
        // An odd last axis pairs with the one before it.
        var pair = a + 1 < axes.length ? [axes[a], axes[a + 1]] : [axes[a - 1], axes[a]];
        var choice = element('button', 'pair');
        choice.type = 'button';
        choice.dataset.axes = pair[0].number + ',' + pair[1].number;
        choice.title = 'Read axes ' + choice.dataset.axes + ' as X and Y';
        pair.forEach(function (axis) { choice.appendChild(axisCell(axis)); });
        axesRow.appendChild(choice);
      }
      block.appendChild(axesRow);
      var buttonsRow = element('div', 'buttons');
      for (var b = 0; b < shape.buttons; ++b) {
        var button = element('button', 'button');
        button.type = 'button';
        button.dataset.button = b;
        button.title = 'Make button ' + b + ' fire button A';
        if (shape.mapping === 'standard' && standardButtons[b]) {
          button.dataset.name = standardButtons[b];
        }
        buttonsRow.appendChild(button);
      }
      block.appendChild(buttonsRow);
      rows.appendChild(block);
    });
    if (!any) {
      rows.appendChild(element('p', '', 'The browser shows no pad yet: press a button on one.'));
    }
    panel.built = parts.pads.generation;
  }
  function countOf(value) {
    try { return Module._axisprobe_count_of(value); } catch (error) { return '?'; }
  }
  function renderList() {
    if (panel.built !== parts.pads.generation) buildList();
    panel.list.querySelectorAll('.pad').forEach(function (block) {
      var index = Number(block.dataset.pad);
      var pad = parts.pads.list[index];
      var shape = parts.pads.shapeOf(index);
      if (!pad || !shape) return;
      var seen = parts.pads.reportsOf(index);
      var feeds = index === panel.feed.pad;
      var facts = (shape.mapping ? 'mapping ' + shape.mapping : 'no standard mapping') + ', ' +
          counted(shape.axes, 'axis', 'axes') + ', ' + counted(shape.buttons, 'button', 'buttons') +
          '; reports ' +
          (seen ? seen.times.length : 0) + ' times a second' + (feeds ? '; feeds the program' : '');
      var factsLine = block.querySelector('.facts');
      if (factsLine.textContent !== facts) factsLine.textContent = facts;
      var feed = panel.feed;
      block.classList.toggle('feeds', feeds);
      block.querySelectorAll('.pair').forEach(function (pair) {
        pair.classList.toggle('chosen', feeds && pair.dataset.axes === feed.axes.join(','));
      });
      block.querySelectorAll('.axis').forEach(function (cell) {
        var value = parts.pads.axisValue(pad, cell.dataset.fromButton === '1',
                                         Number(cell.dataset.source));
        var text = 'axis ' + cell.dataset.axis +
            (cell.dataset.fromButton ? ' (button ' + cell.dataset.source + ')' : '') + ': ' +
            (isNaN(value) ? '-' : value.toFixed(3)) + ' = ' + countOf(value);
        if (cell.textContent !== text) cell.textContent = text;
      });
      block.querySelectorAll('.button').forEach(function (cell) {
        var button = pad.buttons[Number(cell.dataset.button)];
        var value = typeof button === 'object' ? button.value : button;
        var text = cell.dataset.button + (cell.dataset.name ? ' ' + cell.dataset.name : '') + ': ' +
            Number(value).toFixed(2);
        if (cell.textContent !== text) cell.textContent = text;
        cell.classList.toggle('down', parts.pads.pressed(button));
        var number = Number(cell.dataset.button);
        cell.classList.toggle('chosen', feeds && feed.buttons.indexOf(number) >= 0);
      });
    });
  }
  function showList(show) {
    panel.list.hidden = !show;
    panel.toggle.setAttribute('aria-pressed', show ? 'true' : 'false');
    clearInterval(panel.timer);
    panel.timer = null;
    if (show) {
      // The pads are looked at every 4 ms while their rates are shown, and drawn 10 times
      // a second.
      panel.built = -1;
      parts.pads.take();
      renderList();
      panel.timer = setInterval(function () {
        parts.pads.take();
        if (++panel.ticks % 25 === 0) renderList();
      }, 4);
    }
    parts.linesChanged();
    // Beside the picture or over it, the panel moves nothing: the page is as it was.
    if (!show) window.scrollTo(0, 0);
  }
  panel.toggle.addEventListener('click', function () { showList(panel.list.hidden); });
  // The address holds the choice; the program reads it again at its next look at the pads.
  function choose(pad, axes, buttons) {
    var kept = [];
    new URLSearchParams(location.search).forEach(function (value, name) {
      if (name !== 'pad' && name !== 'axes' && name !== 'buttons') {
        kept.push(encodeURIComponent(name) + '=' + encodeURIComponent(value));
      }
    });
    kept.push('pad=' + pad);
    if (axes) kept.push('axes=' + axes.join(','));
    if (buttons) kept.push('buttons=' + buttons.join(','));
    history.replaceState(history.state, '', location.pathname + '?' + kept.join('&') +
                         location.hash);
    ++Module.page.choiceGeneration;
  }
  panel.list.addEventListener('click', function (event) {
    var block = event.target.closest('.pad');
    if (!block) return;
    var pad = Number(block.dataset.pad);
    // On the pad that feeds the program, the other half of the address's choice stays.
    var asked = pad === panel.feed.pad ? new URLSearchParams(location.search) : null;
    var pair = event.target.closest('.pair');
    var button = event.target.closest('.button');
    if (pair) {
      var buttonsAsked = asked && asked.get('buttons');
      choose(pad, pair.dataset.axes.split(','), buttonsAsked ? [buttonsAsked] : null);
    } else if (button) {
      var a = Number(button.dataset.button);
      var was = asked ? panel.feed.buttons : [-1, -1];
      // The button chosen becomes A, and the A before it becomes B.
      var b = was[0] >= 0 && was[0] !== a ? was[0]
            : was[1] >= 0 && was[1] !== a ? was[1] : (a === 0 ? 1 : 0);
      var axesAsked = asked && asked.get('axes');
      choose(pad, axesAsked ? [axesAsked] : null, [a, b]);
    }
  });
  var hintWords = byId('pad-hint').textContent;
  function showPadHint(show) {
    var hint = byId('pad-hint');
    var words = !window.isSecureContext
      ? 'Browsers give gamepads only to secure pages: open this page over https (or from ' +
        'this computer as 127.0.0.1).'
      : parts.pads.list.some(Boolean)
        ? 'The browser shows a pad, but none the program can read: it needs one with two ' +
          'axes. All pads shows what each has.'
        : hintWords;
    if (hint.textContent !== words) hint.textContent = words;
    if (hint.hidden === !!show) {
      hint.hidden = !show;
      parts.linesChanged();
    }
  }

  parts.panel = {
    showFeed: showFeed,
    // The buttons of the pad at index that fire the program's A and B (none on another).
    fireButtons: function (index) {
      return index === panel.feed.pad ? panel.feed.buttons : [];
    },
    showPadHint: showPadHint
  };
})(self.axisprobeParts = self.axisprobeParts || {});
