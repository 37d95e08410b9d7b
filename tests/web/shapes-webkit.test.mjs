// The page's window shapes in WebKit (see shapes.mjs).
import { shapeTests } from './shapes.mjs';

shapeTests('webkit');
