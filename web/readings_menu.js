// The readings menu of a cell of the preview, as the window's
// (forms/readings_menu.h): every reading the script knows for the cell's
// character, the current one checked, in tone marks, and 其他读音... to type
// one; under each reading the scope: 只改这一处 (this cell only) or
// 以后都这样读 (the character alone, or with up to three neighbours on
// either side, as a word of the user's list). The readings and the words
// come from the module (glossa.readings); the menu itself changes nothing:
// it calls back with what the user chose.
//
// A menu is a list of items shown at a point of the page; an item with a
// submenu opens it beside itself. Mouse, touch and keyboard: the arrows move
// between items (right opens a submenu, left closes it), Enter or Space
// chooses, Escape closes one level, a click outside closes them all.
'use strict';

(function () {
  const {words, format} = window.glossaMessages;
  const host = () => document.getElementById('readings-menu');
  const levels = [];  // the open menus, the outermost first
  let onClose = null;

  // Removes the menus from `level` on.
  function dropFrom(level) {
    while (levels.length > level) levels.pop().remove();
  }

  // Closes the menus from `level` on, and gives the focus back to the item
  // that opened them.
  function closeFrom(level) {
    dropFrom(level);
    const opener = level > 0 ? levels[level - 1].querySelector('li.open') : null;
    if (opener) {
      opener.classList.remove('open');
      opener.focus();
    }
    if (levels.length === 0 && onClose) {
      const done = onClose;
      onClose = null;
      done();
    }
  }
  const closeAll = () => closeFrom(0);

  // Shows `items` ([{label, checked, choose(), submenu: () => items,
  // caption, separator}]) at (x, y) of the viewport, as menu `level`, its
  // first item focused unless `keepFocus`.
  function show(items, x, y, level, keepFocus) {
    dropFrom(level);
    const menu = document.createElement('ul');
    menu.className = 'menu';
    menu.setAttribute('role', 'menu');
    for (const item of items) {
      const li = document.createElement('li');
      if (item.separator) {
        li.className = 'separator';
        li.setAttribute('role', 'separator');
      } else if (item.caption) {
        li.className = 'caption';
        li.textContent = item.caption;
      } else {
        li.textContent = item.label;
        li.tabIndex = -1;
        li.setAttribute('role', item.checked === undefined ? 'menuitem' : 'menuitemradio');
        if (item.checked !== undefined) li.setAttribute('aria-checked', String(item.checked));
        if (item.name) li.dataset.name = item.name;
        if (item.submenu) li.setAttribute('aria-haspopup', 'true');
        li.addEventListener('click', (e) => {
          e.stopPropagation();
          activate(li, item, level);
        });
        li.addEventListener('mouseenter', () => {
          if (item.submenu && !li.classList.contains('open')) {
            li.focus();
            openSubmenu(li, item, level, true);
            return;
          }
          if (!item.submenu && levels.length > level + 1) closeFrom(level + 1);
          li.focus();
        });
        li._item = item;
      }
      menu.appendChild(li);
    }
    menu.addEventListener('keydown', (e) => onKey(e, menu, level));
    host().appendChild(menu);
    levels.push(menu);
    // Kept inside the viewport.
    const box = menu.getBoundingClientRect();
    menu.style.left = Math.max(0, Math.min(x, innerWidth - box.width - 4)) + 'px';
    menu.style.top = Math.max(0, Math.min(y, innerHeight - box.height - 4)) + 'px';
    const first = menu.querySelector('li[tabindex]');
    if (first && !keepFocus) first.focus();
    return menu;
  }

  // Opens the submenu of `li`; the pointer keeps the focus where it is
  // (`keepFocus`), the keyboard takes it into the submenu.
  function openSubmenu(li, item, level, keepFocus) {
    for (const open of levels[level].querySelectorAll('li.open')) open.classList.remove('open');
    li.classList.add('open');
    const box = li.getBoundingClientRect();
    show(item.submenu(), box.right - 2, box.top - 4, level + 1, keepFocus);
  }

  function activate(li, item, level) {
    if (item.submenu) {
      openSubmenu(li, item, level);
      return;
    }
    closeAll();
    item.choose();
  }

  function onKey(e, menu, level) {
    const items = Array.from(menu.querySelectorAll('li[tabindex]'));
    const at = items.indexOf(document.activeElement);
    const move = (by) => items[(at + by + items.length) % items.length].focus();
    switch (e.key) {
      case 'ArrowDown': move(1); break;
      case 'ArrowUp': move(-1); break;
      case 'ArrowRight':
        if (at >= 0 && items[at]._item.submenu) openSubmenu(items[at], items[at]._item, level);
        break;
      case 'ArrowLeft':
        if (level > 0) closeFrom(level);
        break;
      case 'Escape': closeFrom(level); break;
      case 'Enter': case ' ':
        if (at >= 0) activate(items[at], items[at]._item, level);
        break;
      case 'Tab': closeAll(); break;
      default: return;
    }
    e.preventDefault();
    e.stopPropagation();
  }

  document.addEventListener('mousedown', (e) => {
    if (levels.length && !host().contains(e.target)) closeAll();
  }, true);

  // The scope of `reading` (in tone marks) for the cell `cell` (the
  // module's readings, `index` the reading's among them), as the window's
  // submenu of a reading: 只改这一处, then 以后都这样读 with its words.
  function scopeItems(cell, index, choose) {
    const reading = cell.readings[index];
    return [
      {label: words.thisCell, name: 'thisCell', choose: () => choose({reading, everywhere: false})},
      {label: words.everywhere, name: 'everywhere', submenu: () => cell.words[index].map((w) => ({
        label: w.word, name: 'word', choose: () => choose({reading, everywhere: true,
          word: w.word, readings: w.readings}),
      }))},
    ];
  }

  // Opens the menu of `cell` (glossa.readings' result) at (x, y).
  // `choose({reading, everywhere, word, readings})` is called with the
  // user's choice, `other()` for 其他读音..., `closed()` when it closes.
  function open(cell, x, y, {choose, other, closed}) {
    closeAll();
    const items = [{caption: format(words.readingsFor, cell.character)}];
    cell.readings.forEach((reading, i) => items.push({label: reading, name: 'reading',
      checked: i === 0, submenu: () => scopeItems(cell, i, choose)}));
    items.push({separator: true});
    items.push({label: words.otherReading, name: 'otherReading', choose: other});
    show(items, x, y, 0);
    onClose = closed || null;
  }

  // Opens the scope of the one reading of `cell` (a reading typed for
  // 其他读音...) at (x, y).
  function openScope(cell, x, y, {choose, closed}) {
    closeAll();
    show([{caption: cell.readings[0]}, ...scopeItems(cell, 0, choose)], x, y, 0);
    onClose = closed || null;
  }

  window.glossaReadingsMenu = {open, openScope, close: closeAll,
    isOpen: () => levels.length > 0};
})();
