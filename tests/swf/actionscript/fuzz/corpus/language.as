// Every construct the compiler knows.
/* block */ var a = 1, b;
function f(x, y) { var s = 0; for (var i = 0; i < x; i++) { if (i % 2 == 0) continue; s += i * y; } return s; }
while (a < 10 && !(b > 3) || a == 7) { a++; if (a >= 9) break; }
do { b = b ? b << 1 : ~a ^ 0xff; } while (b <= 100 && b != null);
o = {p: [1, 2.5, "s", true, undefined], q: new Object()}; o.p[2] = typeof o; delete o.q;
_x += 5; _root._y = -_root._y / 2; o["k" + a] -= --a; c = o.n++;
gotoAndPlay(a + 1); gotoAndStop("label"); getURL(u, "_blank", "GET"); loadMovie("m.swf", _root.m);
trace(f(3, 4) + getTimer() + random(10) + int(1.5)); _root.play(); (function () { play(); })();
